/*
 * Has the game server verify a store purchase's receipt and hands the verdict back to the store;
 * it also records and removes pending purchases on the server. Both platforms' verify commands
 * build their call with verification() and send it through sendVerification(), differing in the
 * error notice and in the purchase record that only the Android one adds. The answer handlers read
 * the transaction back from the call's own arguments, so purchases under way at once do not mix.
 * Where execute() returns true, the call has been sent; the verdict comes later.
 */
#include "game/module/iap/ReceiptCommands.h"

#include "core/CommandCallManager.h"
#include "extensions/CentralLog.h"
#include "foundation/Log.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/ErrorPopup.h"

namespace mirel::game {

using shell::ICommandCall;
using shell::Reply;

namespace {

/// `onConfirm` runs once the player has closed it, or at once when the content has no such notice.
void showStoreNotice(const char* uid, Callback<> onConfirm = {}) {
    if (const auto* notice = model::Model::instance().noticeCodec().find(uid))
        return ui::ErrorPopup::show(notice, std::move(onConfirm));
    if (onConfirm)
        onConfirm();
}

std::shared_ptr<ICommandCall> verification(const char* action, const std::string& vendorKey,
                                           const std::string& receipt, const std::string& transactionId,
                                           const std::string& productIdentifier) {
    auto call = shell::playerCommand({action, false, true});
    // The handlers below look up "transactionId" and "productIdentifier" in the call's arguments
    // by these same names, so a renamed parameter must be renamed there too.
    call->addAuthKey()
        .param("vendorKey", vendorKey)
        .param("receipt", receipt)
        .param("transactionId", transactionId)
        .param("productIdentifier", productIdentifier);
    return call;
}

void onVerified(ICommandCall& call) {
    const Value& args = call.args();
    // The iOS command never sets "purchaseItem", so for its purchases the store has only the two
    // ids to go by.
    if (auto* store = nativebridge::NativeBridge::instance().getMonetizationManager())
        store->productReceived(args["transactionId"].toText(), args["productIdentifier"].toText(),
                               args["purchaseItem"]);
    extensions::central::Log::info("InAppPurchaseCommand: Purchase Verify Success: " +
                                   args["transactionId"].toText());
}

void sendVerification(ICommandCall& call, const char* errorNotice) {
    // `errorNotice` is kept as a bare pointer until the answer arrives, so callers must pass text
    // that lives that long, as the string literals below do.
    const auto onFailed = [errorNotice](ICommandCall& failed, const Reply& reply) {
        // The store drops a refused purchase, so only the server's own word may refuse one; any other answer
        // leaves it with the store, to be verified again at the next start.
        const bool answered = !reply.webFailure && reply.status != Reply::NO_ANSWER;
        // Copies, because the notice may be closed long after the failed call and its arguments
        // are gone.
        const std::string id = failed.args()["transactionId"].toText();
        const Value record = failed.args()["purchaseItem"];
        auto* store = nativebridge::NativeBridge::instance().getMonetizationManager();
        // Three outcomes: RECEIPT_REFUSED leads to productRefused() after the notice, any other
        // status from the server to productUnverified() at once, and a web failure or NO_ANSWER
        // tells the store nothing. The player sees the notice in each case, if the content has it.
        if (store && answered && reply.status == RECEIPT_REFUSED) {
            // Once the player has read why nothing came: a kill before that tells them again.
            showStoreNotice(errorNotice,
                            {&InAppPurchaseModule::instance(), [id, record] {
                                 // Looked up again rather than captured, since this runs only when
                                 // the player closes the notice.
                                 if (auto* manager =
                                         nativebridge::NativeBridge::instance().getMonetizationManager())
                                     manager->productRefused(id, record);
                             }});
        } else {
            if (store && answered)
                store->productUnverified(id, record);
            showStoreNotice(errorNotice);
        }
        extensions::central::Log::info("InAppPurchaseCommand: Purchase Verify Fail");
        return true;
    };
    call.param("app_locale", model::Model::instance().locale())
        .onSuccess(ICommandCall::SuccessCallback::unowned(&onVerified))
        .onFailure(ICommandCall::FailureCallback::unowned(onFailed))
        .call();
}

} // namespace

bool StoreInAppPurchaseRecordCommand::execute(const std::string& transactionId, bool finished,
                                              const std::string& productId) {
    auto* module = &InAppPurchaseModule::instance();
    const auto onFailed = [](const Reply& reply) {
        Log::warn("StoreInAppPurchaseRecordCommand failed: " + toText(reply.status));
        showStoreNotice("IAP_STORE_ERROR");
        // The failure stays unclaimed here, whereas a failed verification is claimed by its
        // handler.
        return false;
    };
    shell::playerCommand(STORE_PENDING_IAP)
        ->addAuthKey()
        .param("transactionId", transactionId)
        .param("finished", finished)
        .param("productId", productId)
        .onSuccess(
            module,
            [](const Reply& reply) { Log::info("StoreInAppPurchaseRecordCommand: " + toText(reply.status)); })
        .onFailure(module, onFailed)
        .call();
    return true;
}

void RemoveInAppPurchaseRecordCommand::execute(const std::string& transactionId) {
    // Sent without handlers: nothing here waits for the answer or reports it.
    shell::playerCommand(REMOVE_PENDING_IAP)->addAuthKey().param("transactionId", transactionId).call();
}

bool IOSInAppPurchaseVerifyCommand::execute(const std::string& vendorKey, const std::string& receipt,
                                            const std::string& transactionId,
                                            const std::string& productIdentifier) {
    // The temporary pointer holds the call until sendVerification() returns, so the reference
    // passed in stays valid throughout.
    sendVerification(*verification(IAP_ACTION, vendorKey, receipt, transactionId, productIdentifier),
                     "IAP_APPLE_ERROR");
    return true;
}

bool AndroidInAppPurchaseVerifyCommand::execute(const std::string& vendorKey, const std::string& receipt,
                                                const std::string& transactionId,
                                                const std::string& productIdentifier,
                                                const Value& purchaseItem) {
    const auto call = verification(IAP_ACTION, vendorKey, receipt, transactionId, productIdentifier);
    // The record must be on the call before it is sent: the handlers take it from there to give it
    // back to the store with the verdict.
    sendVerification(call->param("purchaseItem", purchaseItem), "IAP_ANDROID_ERROR");
    return true;
}

} // namespace mirel::game
