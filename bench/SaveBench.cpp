// What a command costs on top of the durable commit that it cannot do without.

#include "core/localserver/persistence/Schema.h"
#include "core/localserver/persistence/Sqlite.h"
#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "foundation/Properties.h"
#include "model/Model.h"
#include "model/content/BuildSequence.h"
#include "model/content/Buildable.h"
#include "model/content/CoreCodecs.h"
#include "platform/LocalStorage.h"

#include <benchmark/benchmark.h>

#include <climits>

namespace mirel::localserver {
namespace {

/// An encrypted save in a temporary folder, with a place of that many buildables.
class Village : public AbstractService {
public:
    explicit Village(std::int64_t buildables) {
        // The settings and the login are both in place before the first call to Sqlite::instance()
        // below.
        shell::Properties::instance().setAppConfig(
            Value::map({{"data_store", "sqlite"}, {"dbSaltEnabled", true}}));
        if (!platform::LocalStorage::write("mirel.userIdSecretPair", Value::map({{"secret", "bench"}})))
            throw std::runtime_error("cannot write the login");
        for (const std::string& statement : schemaStatements())
            Sqlite::instance().query(statement);

        PlayerService::instance().init();
        // collectCommand compares XP with its number of iterations at the end, so XP has to start
        // at 0.
        scalars().setScalar("GOLD", 0);
        scalars().setScalar("XP", 0);
        setPlace(std::make_shared<PlaceModel>("place1"));
        place().logNew();
        // Both benchmarks work on the buildable with uid 25, so a run needs enough of them for
        // that uid to exist; the smallest argument is 50.
        for (std::int64_t i = 0; i < buildables; ++i)
            places().addBuildable("FIELD");
        // Writes the whole setup out before the timed loop, which would otherwise pay for it in
        // its first iteration.
        commit();
    }
    ~Village() override { Instances::clear(); }

    static void commit() {
        ServiceResult result;
        LogService::instance().flush(result);
        // A failed flush arrives as a result and not as an exception; throwing keeps it from being
        // timed as a quick commit.
        if (!result.isSuccess())
            throw std::runtime_error(result.getReason().toText());
    }
};

// The baseline: the SQL goes straight to the save, with no rule and no journal, so what
// collectCommand takes beyond this is the command's own cost.
void bareCommit(benchmark::State& state) {
    const Village village(state.range(0));
    Sqlite& save = Sqlite::instance();
    for (auto _ : state) {
        // SQL reads the old row on the right-hand sides: a repeatCount of 7 becomes 8 while
        // endWaitStateTime becomes 7.
        save.query("UPDATE buildable_model SET state = 0, repeatCount = repeatCount + 1, "
                   "endWaitStateTime = repeatCount WHERE uid = '25'");
        save.query("UPDATE scalars_model SET value = value + 5 WHERE attribute = 'GOLD'");
        save.query("UPDATE scalars_model SET value = value + 1 WHERE attribute = 'XP'");
        save.commit();
    }
}
// Real time, because waiting for the disk does not show in CPU time.
BENCHMARK(bareCommit)->Arg(50)->Arg(5000)->Arg(20000)->UseRealTime();

/// The same rows, changed by the rule and written through the journal.
void collectCommand(benchmark::State& state) {
    const Village village(state.range(0));
    auto& content = model::Model::instance();
    content.setZeroTime(1'700'000'000);
    game::SequenceStep& step = content.sequenceStepCodec().getItem("harvest");
    step.isDefined = true;
    step.readyAction = "HARVEST";
    step.repeatCount = INT_MAX;
    // The same amounts as the updates in bareCommit. The single XP is also what lets the check
    // after the loop count collections: 1000 iterations must leave 1000 XP.
    step.minorReward = {"5*GOLD", "1*XP"};
    game::BuildSequence& sequence = content.sequenceCodec().getItem("growing");
    sequence.steps = {&step};
    content.buildableCodec().getItem("FIELD").sequence = &sequence;

    for (auto _ : state) {
        Village::buildables().collect(25);
        Village::commit();
    }
    if (Village::scalars().getScalar("XP") != static_cast<double>(state.iterations()))
        state.SkipWithError("the collection did not pay");
}
BENCHMARK(collectCommand)->Arg(50)->Arg(5000)->Arg(20000)->UseRealTime();

} // namespace
} // namespace mirel::localserver
