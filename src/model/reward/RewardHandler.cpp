/*
 * Applies a delta in two passes over its keys. Each call builds a fresh Delta, which files bucket
 * entries directly and hands other keys to a processor, found by the table that holds the uid, or
 * to a modifier, found by prefix. Keys that must wait are put aside in the first pass and looked
 * up again in the second. Bucket indicators and the running sequence are dealt with after both.
 */
#include "model/reward/RewardHandler.h"

#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/Upward.h"
#include "model/player/PlayerBuckets.h"
#include "model/reward/RewardModule.h"

namespace mirel::model {

namespace {

// The match must not be at the very start: "scalars.bucket:a:b" is a bucket entry, "bucket:a:b" is
// not.
bool isBucketKey(const std::string& key) {
    const auto position = key.find("bucket:");
    return position != std::string::npos && position > 0;
}

/// Reads "scalars.bucket:place:target", perhaps followed by ":" and a reward.
void fileBucket(const std::string& key, double quantity) {
    // "scalars.bucket:a:b:c" splits into four fields: place "a", target "b" and reward "c".
    const auto fields = split(key, ":");
    BucketTarget target{pieceAt(fields, 2), quantity, std::nullopt};
    if (fields.size() > 3)
        target.reward = fields[3];
    Model::instance().playerBuckets().setBuckets({{fields[1], {target}}});
}

} // namespace

bool RewardContext::isPurchase() const {
    // What the store was paid for shows at once too, as it is verified or restored: it flies nowhere.
    static constexpr std::string_view PURCHASES[] = {"player.purchase", "player.moneyReceipt.store",
                                                     "player.iap.restore"};
    return std::ranges::find(PURCHASES, call.getAction()) != std::end(PURCHASES);
}

/// One delta on its way through the handler.
class RewardHandler::Delta {
public:
    Delta(const RewardHandler& handler, const shell::ICommandCall& call, const Value& reward)
        : _handler(handler), _context{call, reward} {}

    void apply() {
        for (const auto& key : _context.reward.members().keys())
            applyKey(key, Pass::FIRST);
        // The second pass defers nothing, so the list does not grow while it is walked.
        for (const auto& key : _deferred)
            applyKey(key, Pass::SECOND);

        if (_filedBuckets)
            Model::instance().playerBuckets().refreshIndicators();
        // If an effect will advance the sequence at its end, advancing here as well would ask for
        // the next step too early. Without a running sequence the call does nothing.
        if (!_effectAdvancesSequence)
            RewardModule::instance().playerSequenceReward().advance();
    }

private:
    enum class Pass { FIRST, SECOND };

    void applyKey(const std::string& key, Pass pass) {
        // A key that an entry has removed reads as 0 too.
        const double value = _context.reward[key].toNumber();
        if (value == 0)
            return;
        if (isBucketKey(key)) {
            fileBucket(key, value);
            _filedBuckets = true;
            return;
        }

        // The context is shared by all keys, so uid, quantity and table are set anew for each key
        // and in each pass. "scalars.abc" gives the uid "abc"; a key without a dot is used whole.
        _context.uid = contains(key, ".") ? after(key, ".") : key;
        _context.quantity = toInt(value);
        _context.codec = Model::instance().getItemCodec(_context.uid);
        auto* entry = _context.codec ? findProcessor() : findModifier();
        // A key without an entry waits as well: it may belong to a quest whose own key is still to come.
        if (pass == Pass::FIRST && (!entry || entry->isRunLater()))
            _deferred.push_back(key);
        else if (entry)
            run(*entry, key);
        else if (!_context.codec)
            Log::error("Could not reward " + key + " because the type is unidentified");
    }

    IProcessReward* findProcessor() const {
        const auto found = _handler._processors.find(_context.codec);
        return found == _handler._processors.end() ? nullptr : found->second.get();
    }

    IProcessReward* findModifier() const {
        // The first matching prefix wins, so where prefixes overlap the order of the map decides.
        for (const auto& [prefix, modifier] : _handler._modifiers)
            if (_context.uid.starts_with(prefix))
                return modifier.get();
        return nullptr;
    }

    void run(IProcessReward& entry, const std::string& key) {
        try {
            entry.handleReward(_context);
            // Reached only if the entry did not throw, so a failed effect does not hold back the
            // sequence.
            _effectAdvancesSequence = _effectAdvancesSequence || entry.isAbleToSequence();
        } catch (const std::exception& error) {
            Log::error(fmt::format("Could not reward {}: {}", key, error.what()));
        }
    }

    const RewardHandler& _handler;
    RewardContext _context;
    Strings _deferred;
    bool _filedBuckets = false;
    bool _effectAdvancesSequence = false;
};

RewardHandler::RewardHandler() {
    Upward::registerRewardEntries(*this);
}

void RewardHandler::registerRewardProcessor(const BaseCodec& codec,
                                            std::shared_ptr<IProcessReward> processor) {
    // Keyed by the table's address: it must be the same object that getItemCodec returns.
    // Registering a table again replaces its processor.
    _processors[&codec] = std::move(processor);
}

void RewardHandler::registerRewardModifier(std::shared_ptr<IModifyReward> modifier) {
    // Read before the pointer is moved from, as the order in which arguments are evaluated is not
    // fixed.
    const auto prefix = modifier->getPrefix();
    _modifiers.set(prefix, std::move(modifier));
}

void RewardHandler::handleReward(shell::ICommandCall& call, const Value& reward) {
    Delta(*this, call, reward).apply();
}

} // namespace mirel::model
