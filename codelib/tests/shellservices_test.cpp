// The registry routines over the facade (empty on this system, an in-memory
// double for the type and size rules).

#include "codelib/regsupport.h"

#include "platform/rtl/exceptions.h"
#include "platform/win/registry.h"

#include <gtest/gtest.h>

using namespace codelib;

namespace {

QByteArray utf16z(const QString& s) {
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), (s.size() + 1) * 2);
}

class WithRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = std::make_unique<win::RegistryDouble>();
        reg = d.get();
        previous = win::setRegistryService(std::move(d));
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "",
                      {win::REG_SZ, utf16z("a.wav")});
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Expand",
                      {win::REG_EXPAND_SZ, utf16z("%HOME%/b.wav")});
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Number",
                      {win::REG_DWORD, QByteArray("\x05\0\0\0", 4)});
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Short",
                      {win::REG_SZ, QByteArray("\0\0", 2)});
        reg->setValue(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Odd", {16, QByteArray("x")});
    }
    void TearDown() override { win::setRegistryService(std::move(previous)); }

    win::RegistryDouble* reg = nullptr;
    std::unique_ptr<win::RegistryService> previous;
};

} // namespace

TEST(Registry, ThisSystemHasNoneAndWritesNothing) {
    QString v = QStringLiteral("kept");
    EXPECT_FALSE(RegReadString(win::HKEY_CURRENT_USER, "AppEvents", "", v, kStringTypes));
    EXPECT_EQ(v, QString());
    RegAccessString(false, win::HKEY_CURRENT_USER, "Software\\Kestrune", v, "written", "Name");
    RegAccessString(true, win::HKEY_CURRENT_USER, "Software\\Kestrune", v, "default", "Name");
    EXPECT_EQ(v, QStringLiteral("default"));
    EXPECT_FALSE(win::registryService().openKey(win::HKEY_CURRENT_USER, "Software\\Kestrune"));
}

TEST_F(WithRegistry, StringReadsTable) {
    struct {
        const char* what;
        const char* key;
        const char* name;
        std::uint16_t mask;
        bool ok;
        const char* value;
    } const cases[] = {
        {"a default value", "AppEvents\\Sound", "", kStringTypes, true, "a.wav"},
        {"one leading backslash is skipped", "\\AppEvents\\Sound", "", kStringTypes, true, "a.wav"},
        {"names without regard to case", "appevents\\SOUND", "expand", kStringTypes, true,
         "%HOME%/b.wav"},
        {"an expandable string outside the mask", "AppEvents\\Sound", "Expand", 1u << win::REG_SZ,
         false, ""},
        {"a number is no string", "AppEvents\\Sound", "Number", kStringTypes, false, ""},
        {"two bytes hold only the terminator", "AppEvents\\Sound", "Short", kStringTypes, true, ""},
        {"types above 15 are never allowed", "AppEvents\\Sound", "Odd", 0xFFFF, false, ""},
        {"a missing value", "AppEvents\\Sound", "None", kStringTypes, false, ""},
        {"a missing key", "AppEvents\\Other", "", kStringTypes, false, ""},
    };
    for (const auto& c : cases) {
        QString v = QStringLiteral("before");
        EXPECT_EQ(RegReadString(win::HKEY_CURRENT_USER, c.key, c.name, v, c.mask), c.ok) << c.what;
        EXPECT_EQ(v, QString::fromUtf8(c.value)) << c.what;
    }
}

TEST_F(WithRegistry, SizesAndBuffers) {
    std::uint32_t size = 4;
    std::optional<QByteArray> data;
    EXPECT_TRUE(InternalRegRead(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Number", size, data,
                                1u << win::REG_DWORD));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->left(4), QByteArray("\x05\0\0\0", 4));
    size = 3; // too small: the buffer made here is dropped again
    data.reset();
    EXPECT_FALSE(InternalRegRead(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Number", size, data,
                                 1u << win::REG_DWORD));
    EXPECT_FALSE(data);
    size = 0;
    data = QByteArray(8, '\0');
    EXPECT_THROW(InternalRegRead(win::HKEY_CURRENT_USER, "AppEvents\\Sound", "Number", size, data,
                                 1u << win::REG_DWORD),
                 rtl::EAssertionFailed);
}

TEST_F(WithRegistry, AccessStringReadsFallsBackAndWrites) {
    QString v;
    RegAccessString(true, win::HKEY_CURRENT_USER, "AppEvents\\Sound", v, "dflt", "Number");
    EXPECT_EQ(v, QStringLiteral("dflt"));
    RegAccessString(false, win::HKEY_CURRENT_USER, "\\Software\\Kestrune", v, "Звук", "Name");
    auto stored = reg->value(win::HKEY_CURRENT_USER, "Software\\Kestrune", "Name");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, win::REG_SZ);
    EXPECT_EQ(stored->data, utf16z("Звук"));
    RegAccessString(true, win::HKEY_CURRENT_USER, "Software\\Kestrune", v, "dflt", "Name");
    EXPECT_EQ(v, QStringLiteral("Звук"));
}
