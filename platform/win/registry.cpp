/*
 * Holds one process-wide RegistryService, which setRegistryService swaps. It also implements the
 * two shipped services: NoRegistry answers every read as missing and every write as refused,
 * setting the last error. RegistryDouble keeps values in nested maps keyed by case-folded names.
 */
#include "platform/win/registry.h"

#include "platform/win/lasterror.h"

namespace win {

namespace {

std::unique_ptr<RegistryService>& installedRegistry() {
    // Built on first use, so a service exists before any is installed. It is never null, because
    // setRegistryService puts a NoRegistry in place of null.
    static std::unique_ptr<RegistryService> service = std::make_unique<NoRegistry>();
    return service;
}

std::pair<HKEY, QString> keyOf(HKEY root, const QString& subKey) {
    // Folding makes "Software\X" and "SOFTWARE\x" the same map key.
    return {root, subKey.toCaseFolded()};
}

} // namespace

RegistryService& registryService() {
    return *installedRegistry();
}

std::unique_ptr<RegistryService> setRegistryService(std::unique_ptr<RegistryService> service) {
    if (!service) service = std::make_unique<NoRegistry>();
    // The caller gets the replaced service back and can reinstall it later.
    std::swap(installedRegistry(), service);
    return service;
}

bool NoRegistry::openKey(HKEY, const QString&) {
    setLastError(ERROR_FILE_NOT_FOUND);
    return false;
}

std::optional<RegistryValue> NoRegistry::value(HKEY, const QString&, const QString&) {
    setLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
}

bool NoRegistry::setValue(HKEY, const QString&, const QString&, const RegistryValue&) {
    setLastError(ERROR_ACCESS_DENIED);
    return false;
}

bool RegistryDouble::openKey(HKEY root, const QString& subKey) {
    if (keys.count(keyOf(root, subKey))) return true;
    setLastError(ERROR_FILE_NOT_FOUND);
    return false;
}

std::optional<RegistryValue> RegistryDouble::value(HKEY root, const QString& subKey,
                                                   const QString& name) {
    auto key = keys.find(keyOf(root, subKey));
    if (key != keys.end()) {
        auto v = key->second.find(name.toCaseFolded());
        if (v != key->second.end()) return v->second;
    }
    setLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
}

bool RegistryDouble::setValue(HKEY root, const QString& subKey, const QString& name,
                              const RegistryValue& value) {
    // operator[] creates the key on its first write, and a value of the same name is overwritten.
    keys[keyOf(root, subKey)][name.toCaseFolded()] = value;
    return true;
}

} // namespace win
