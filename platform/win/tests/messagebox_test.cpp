/*
 * Checks the message box layer: which buttons and which default each MB_ style yields, a responder
 * that answers from a queue and records requests, swapping of the global service, and the Qt box
 * itself. The Qt case runs headless. A zero-delay timer fires inside the box's modal loop, reads
 * its title, owner and buttons, and clicks Cancel.
 */
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"
#include "platform/win/qtmessagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace win;

// MB_DEFBUTTONn picks the nth button, MB_DEFBUTTON4 with the single OK button still gives IDOK,
// and icon flags change no button.
TEST(MessageBox, ButtonsAndDefaultsOfEachStyle) {
    struct Case {
        uint32_t flags;
        std::vector<int> buttons;
        int def;
    } cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCONTINUE},
        {MB_OK | MB_DEFBUTTON4, {IDOK}, IDOK},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (int i = 0; i < buttonCount(c.flags); ++i)
            got.push_back(buttonResult(c.flags, i));
        EXPECT_EQ(got, c.buttons) << c.flags;
        EXPECT_EQ(defaultResult(c.flags), c.def) << c.flags;
    }
}

TEST(MessageBox, ResponderRecordsAndAnswers) {
    MessageBoxResponder r;
    // One answer is queued, and the first show takes it. Later calls get the style's default: IDNO
    // for MB_DEFBUTTON2 and IDOK for MB_OKCANCEL.
    r.queueAnswer(IDNO);
    EXPECT_EQ(r.show({QStringLiteral("a"), QStringLiteral("c"), MB_YESNO, 0}), IDNO);
    EXPECT_EQ(r.show({QStringLiteral("b"), QStringLiteral("c"), MB_YESNO | MB_DEFBUTTON2, 0}),
              IDNO);
    EXPECT_EQ(r.show({QStringLiteral("b"), QStringLiteral("c"), MB_OKCANCEL, 0}), IDOK);
    ASSERT_EQ(r.requests().size(), 3u);
    EXPECT_EQ(r.requests()[0].text, QStringLiteral("a"));
}

TEST(MessageBox, InstalledServiceIsUsedAndReplaced) {
    // setMessageBoxService returns the service it replaces; putting that one back keeps later
    // tests on the original.
    auto previous = setMessageBoxService(std::make_unique<MessageBoxResponder>());
    auto* r = dynamic_cast<MessageBoxResponder*>(&messageBoxService());
    ASSERT_NE(r, nullptr);
    setMessageBoxService(std::move(previous));
    EXPECT_NE(dynamic_cast<MessageBoxResponder*>(&messageBoxService()), r);
}

TEST(MessageBox, QtBoxShowsRussianCaptionsAndTheDefaultButton) {
    int argc = 1;
    char name[] = "win_tests";
    char* argv[] = {name, nullptr};
    // This application object lives only for this test; the timer below runs inside the box's
    // modal loop.
    QApplication app(argc, argv);
    QStringList captions;
    QString defaultCaption, title;
    QWidget owner;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        parent = box->parentWidget();
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        defaultCaption = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Отмена")) b->click();
    });
    // The resolver maps owner id 42 to owner and every other id to null, so the box's parent shows
    // that the id was resolved.
    QtMessageBox qt([&](quintptr id) { return id == 42 ? &owner : nullptr; });
    int result = qt.show({QStringLiteral("Текст"), QStringLiteral("Kestrune - Вопрос"),
                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, 42});
    // Sorted so the check does not depend on the order Qt lays the buttons out in.
    captions.sort();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}));
    EXPECT_EQ(defaultCaption, QStringLiteral("Нет"));
    EXPECT_EQ(title, QStringLiteral("Kestrune - Вопрос"));
    // Clicking "Отмена" closed the box, which gives IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(parent, &owner);
}
