#pragma once

#include "core/localserver/model/AbstractModel.h"

namespace mirel::localserver {

/// Which content the player runs.
class ContentVersionModel : public RecordModel {
public:
    static constexpr const char* LOG_KEY = "content_version_model";
    std::string getLogKey() const override { return LOG_KEY; }

    void init(const Value& row) override;

    bool baseOnly() const { return _baseOnly; }
    int manifestVersion() const { return _manifestVersion; }

    void setBaseOnly(bool value) { change("baseOnly", _baseOnly, value); }
    void setManifestVersion(int value) { change("manifestVersion", _manifestVersion, value); }

    /// In load order, each path once.
    const Strings& patches() const { return _patches.toArray(); }
    void addPatch(const std::string& path);
    void addPatches(const Strings& paths);
    void removePatches() { _patches.fromArray({}); }

private:
    std::span<const Column> columns() const override;

    PersistedArray _patches{*this, "patches"};
    bool _baseOnly = false; ///< The list was set on the device, and the A/B test is no longer asked.
    int _manifestVersion = 0;
};

/// A transaction of the platform's store. It is finished once its product has been paid out.
class InAppPurchaseModel : public RecordModel {
public:
    static constexpr const char* LOG_KEY = "in_app_purchase_model";
    std::string getLogKey() const override { return std::string(LOG_KEY) + "." + _transactionId; }

    explicit InAppPurchaseModel(std::string transactionId) : _transactionId(std::move(transactionId)) {}

    bool finished() const { return _finished; }

    void setFinished(bool value) { change("finished", _finished, value); }

private:
    std::span<const Column> columns() const override;

    std::string _transactionId;
    bool _finished = false;
};

/// An item that the remote server grants, with the quantity that has been credited so far.
class QorvModel : public RecordModel {
public:
    static constexpr const char* LOG_KEY = "qorv_model";
    std::string getLogKey() const override { return std::string(LOG_KEY) + "." + _uid; }

    explicit QorvModel(std::string uid) : _uid(std::move(uid)) {}

    double quantity() const { return _quantity; }

    void setQuantity(double value) { change("quantity", _quantity, value); }

private:
    std::span<const Column> columns() const override;

    std::string _uid;
    double _quantity = 0;
};

/// An offer-wall credit that has been paid out.
class MonetizationTokenModel : public RecordModel {
public:
    static constexpr const char* LOG_KEY = "monetizationtoken_model";
    std::string getLogKey() const override { return std::string(LOG_KEY) + "." + _token; }

    explicit MonetizationTokenModel(std::string token) : _token(std::move(token)) {}

    double date() const { return _date; }
    double softCash() const { return _softCash; }
    double hardCash() const { return _hardCash; }

    void setDate(double value) { change("date", _date, value); }
    void setSoftCash(double value) { change("softCash", _softCash, value); }
    void setHardCash(double value) { change("hardCash", _hardCash, value); }

private:
    std::span<const Column> columns() const override;

    std::string _token;
    double _date = 0;
    double _softCash = 0;
    double _hardCash = 0;
};

/// Where the content comes from and which patches make it up: the reply of "player.content.get".
struct ContentUri {
    std::string appCode;
    std::string environment;
    int manifestVersion = 0;
    Strings cdnRoots;
    Strings patches;

    Value toValue() const;
};

} // namespace mirel::localserver
