#pragma once
// The registry facade. Linux has no registry: the program reads nothing from
// one and writes nothing to one, so the installed service answers every key
// as missing and refuses every write. The facade exists so that the code
// library's registry routines keep their rules (type masks, sizes) and can be
// tested against RegistryDouble, an in-memory registry.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace win {

using HKEY = std::uint32_t;

enum : HKEY {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
};

enum : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

struct RegistryValue {
    std::uint32_t type = REG_NONE;
    QByteArray data;
};

class RegistryService {
public:
    virtual ~RegistryService() = default;
    // Whether the key (a path of "\"-separated names, no leading "\") can be
    // opened for reading.
    virtual bool openKey(HKEY root, const QString& subKey) = 0;
    // The value of an existing key (an empty name: the key's default value);
    // nothing when it is missing.
    virtual std::optional<RegistryValue> value(HKEY root, const QString& subKey,
                                               const QString& name) = 0;
    // Creates the key when needed and stores the value; false when refused.
    virtual bool setValue(HKEY root, const QString& subKey, const QString& name,
                          const RegistryValue& value) = 0;
};

// The installed service (NoRegistry until another is installed).
RegistryService& registryService();
// Installs service (nullptr puts NoRegistry back) and returns the one it replaces.
std::unique_ptr<RegistryService> setRegistryService(std::unique_ptr<RegistryService> service);

// This system's registry: no key exists (ERROR_FILE_NOT_FOUND) and writes are
// refused (ERROR_ACCESS_DENIED), leaving nothing anywhere.
class NoRegistry final : public RegistryService {
public:
    bool openKey(HKEY root, const QString& subKey) override;
    std::optional<RegistryValue> value(HKEY root, const QString& subKey,
                                       const QString& name) override;
    bool setValue(HKEY root, const QString& subKey, const QString& name,
                  const RegistryValue& value) override;
};

// An in-memory registry for tests. Key and value names compare without
// regard to case, as the system's do.
class RegistryDouble final : public RegistryService {
public:
    bool openKey(HKEY root, const QString& subKey) override;
    std::optional<RegistryValue> value(HKEY root, const QString& subKey,
                                       const QString& name) override;
    bool setValue(HKEY root, const QString& subKey, const QString& name,
                  const RegistryValue& value) override;

    // Every value stored, by (root, folded key, folded name).
    std::map<std::pair<HKEY, QString>, std::map<QString, RegistryValue>> keys;
};

} // namespace win
