// What a command costs on top of the durable commit that it cannot do without.

#include "core/localserver/persistence/Schema.h"
#include "core/localserver/persistence/Sqlite.h"
#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/PlayerService.h"
#include "platform/LocalStorage.h"
#include "shell/Properties.h"

#include <benchmark/benchmark.h>

namespace mirel::localserver {
namespace {

/// An encrypted save in a temporary folder, with a place of that many buildables.
class Village : public AbstractService {
public:
    explicit Village(std::int64_t buildables) {
        shell::Properties::instance().setAppConfig(
            Value::map({{"data_store", "sqlite"}, {"dbSaltEnabled", true}}));
        if (!platform::LocalStorage::write("mirel.userIdSecretPair", Value::map({{"secret", "bench"}})))
            throw std::runtime_error("cannot write the login");
        for (const std::string& statement : schemaStatements())
            Sqlite::instance().query(statement);

        PlayerService::instance().init();
        scalars().setScalar("GOLD", 0);
        scalars().setScalar("XP", 0);
        setPlace(std::make_shared<PlaceModel>("place1"));
        place().logNew();
        for (std::int64_t i = 0; i < buildables; ++i)
            places().addBuildable("FIELD");
        commit();
    }
    ~Village() override { Instances::clear(); }

    static void commit() {
        ServiceResult result;
        LogService::instance().flush(result);
        if (!result.isSuccess())
            throw std::runtime_error(result.getReason().toText());
    }
};

void bareCommit(benchmark::State& state) {
    const Village village(state.range(0));
    Sqlite& save = Sqlite::instance();
    for (auto _ : state) {
        save.query("UPDATE buildable_model SET state = 0, repeatCount = repeatCount + 1, "
                   "endWaitStateTime = repeatCount WHERE uid = '25'");
        save.query("UPDATE scalars_model SET value = value + 5 WHERE attribute = 'GOLD'");
        save.query("UPDATE scalars_model SET value = value + 1 WHERE attribute = 'XP'");
        save.commit();
    }
}
BENCHMARK(bareCommit)->Arg(50)->Arg(5000)->UseRealTime();

/// The same rows, changed through the models and the journal.
void journaledCommit(benchmark::State& state) {
    const Village village(state.range(0));
    for (auto _ : state) {
        BuildableModel& field = *Village::place().getObjectByUid(25);
        field.setState(GameConstants::BUILDABLE_STATE_WAIT);
        field.setRepeatCount(field.repeatCount() + 1);
        field.setEndWaitStateTime(field.repeatCount());
        Village::scalars().addScalar("GOLD", 5);
        Village::scalars().addScalar("XP", 1);
        Village::commit();
    }
}
BENCHMARK(journaledCommit)->Arg(50)->Arg(5000)->UseRealTime();

} // namespace
} // namespace mirel::localserver
