// Window placement against a fake window and a fake screen.
#include "codelib/formplacement.h"
#include "codelib/tests/settingsfixture.h"

using namespace codelib;
using codelib::testing::SettingsTest;

namespace {

class FakeWindow : public PlaceableWindow {
public:
    QString name() const override { return QStringLiteral("MainForm"); }
    QRect bounds() const override { return rect; }
    void setBounds(const QRect& r) override {
        rect = r;
        ++boundsSet;
    }
    TWindowState windowState() const override { return state; }
    void setWindowState(TWindowState s) override { state = s; }

    QRect rect{10, 20, 300, 200};
    TWindowState state = wsNormal;
    int boundsSet = 0;
};

// A fixed primary screen size, against which the loader centres windows and pulls them back.
class FakeScreen : public ScreenGeometry {
public:
    explicit FakeScreen(QSize s) : size(s) {}
    QSize primaryScreenSize() const override { return size; }
    QSize size;
};

class FormPlacement : public SettingsTest {};

// With nothing stored, the default 600 by 400 is centred: (1920-600)/2=660 and (1080-400)/2=340,
// while (1920-601)/2 truncates to 659. A negative position becomes 0. A window past the right or
// bottom edge moves to the screen size minus its own (1024-800=224, 768-600=168), which goes
// negative for a window wider than the screen (1024-1200=-176).
TEST_F(FormPlacement, RestoresOntoTheScreen) {
    // Marks a key that is left unwritten, so the loader falls back to the defaults passed in.
    constexpr int none = -44444;
    struct {
        const char* what;
        int left, top, width, height; // stored; none: not stored
        QSize screen;
        QRect expected;
    } cases[] = {
        {"as stored", 100, 50, 640, 480, {1920, 1080}, {100, 50, 640, 480}},
        {"nothing stored: centred", none, none, none, none, {1920, 1080}, {660, 340, 600, 400}},
        {"centre truncates toward zero", none, none, 601, 401, {1920, 1080}, {659, 339, 601, 401}},
        {"negative position", -30, -5, 640, 480, {1920, 1080}, {0, 0, 640, 480}},
        {"smaller screen: moved back", 1500, 900, 800, 600, {1024, 768}, {224, 168, 800, 600}},
        {"wider than the screen", 10, 10, 1200, 600, {1024, 768}, {-176, 10, 1200, 600}},
        {"centred on a smaller screen", none, none, 1200, 900, {1024, 768}, {-88, -66, 1200, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the cached settings and their file so that no key survives from the previous case.
        store().discard();
        QFile::remove(settingsFile());
        auto put = [](const char* key, int v) {
            if (v != none) XMLWriteInt("Positions\\Main", key, v);
        };
        put("Left", c.left);
        put("Top", c.top);
        put("Width", c.width);
        put("Height", c.height);
        FakeWindow w;
        // "Main" selects the section "Positions\Main"; 600 and 400 are used when Width or Height
        // is missing.
        LoadFormPlacement(w, true, "Main", 600, 400, FakeScreen(c.screen));
        EXPECT_EQ(w.rect, c.expected);
        EXPECT_EQ(w.boundsSet, 1);
        EXPECT_EQ(w.state, wsNormal);
    }
}

// With size off, the stored Width is ignored and the window keeps its 300 by 200. Left 5000 is
// pulled back to 1024-300=724, and the missing Top is centred as (768-200)/2=284.
TEST_F(FormPlacement, WithoutSizeTheWindowKeepsItsOwn) {
    XMLWriteInt("Positions\\MainForm", "Left", 5000);
    XMLWriteInt("Positions\\MainForm", "Width", 50); // ignored without size
    FakeWindow w;
    LoadFormPlacement(w, false, QString(), 1, 1, FakeScreen({1024, 768}));
    EXPECT_EQ(w.rect, QRect(724, 284, 300, 200)); // named after the form, centred vertically
}

// Each window starts minimized, so every case shows the load overwriting the state. Only a stored
// 2 maximizes the window and leaves its bounds alone; 0, 1 and 7 give a normal window with its
// bounds set.
TEST_F(FormPlacement, WindowStates) {
    struct {
        int stored;
        TWindowState state;
        bool boundsSet;
    } cases[] = {
        {0, wsNormal, true},
        {1, wsNormal, true},
        {2, wsMaximized, false},
        {7, wsNormal, true},
    };
    for (const auto& c : cases) {
        XMLWriteInt("Positions\\MainForm", "WindowState", c.stored);
        FakeWindow w;
        w.state = wsMinimized;
        LoadFormPlacement(w, true, QString(), 640, 480, FakeScreen({1920, 1080}));
        EXPECT_EQ(w.state, c.state) << c.stored;
        EXPECT_EQ(w.boundsSet == 1, c.boundsSet) << c.stored;
    }
}

// Left, Top and WindowState are always written, but Width and Height only with size on (otherwise
// the reads return their -1 default). A minimized window is saved as 0 and a maximized one as 2.
TEST_F(FormPlacement, SavesPositionSizeAndStateAndReadsThemBack) {
    struct {
        TWindowState state;
        bool withSize;
        int storedState;
    } cases[] = {
        {wsNormal, true, 0},
        {wsMinimized, true, 0},
        {wsMaximized, false, 2},
    };
    for (const auto& c : cases) {
        store().discard();
        QFile::remove(settingsFile());
        FakeWindow w;
        w.rect = QRect(11, 22, 333, 444);
        w.state = c.state;
        SaveFormPlacement(w, c.withSize, "Dlg");
        EXPECT_EQ(XMLReadInt("Positions\\Dlg", "Left", 0), 11);
        EXPECT_EQ(XMLReadInt("Positions\\Dlg", "Top", 0), 22);
        EXPECT_EQ(XMLReadInt("Positions\\Dlg", "Width", -1), c.withSize ? 333 : -1);
        EXPECT_EQ(XMLReadInt("Positions\\Dlg", "Height", -1), c.withSize ? 444 : -1);
        EXPECT_EQ(XMLReadInt("Positions\\Dlg", "WindowState", -1), c.storedState);
    }
    // Both sides use an empty name, so both reach the form's own section, and the stored size
    // overrides the defaults of 1 by 1.
    FakeWindow w;
    w.rect = QRect(50, 60, 700, 500);
    SaveFormPlacement(w, true, QString());
    FakeWindow restored;
    LoadFormPlacement(restored, true, QString(), 1, 1, FakeScreen({1920, 1080}));
    EXPECT_EQ(restored.rect, w.rect);
}

// Under a script's settings section, the placement keys nest beneath that script's element, with
// its ".kss" extension dropped from the path.
TEST_F(FormPlacement, AScriptDialogKeepsItsPlacementInTheScriptSection) {
    SetSettingsSection(script("Video/Post.kss"));
    FakeWindow w;
    SaveFormPlacement(w, true, "Options");
    EXPECT_FALSE(element("Scripts/Video/Post/Positions/Options/Left").isNull());
}

} // namespace
