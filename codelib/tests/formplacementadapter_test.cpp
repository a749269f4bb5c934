// A form of the visual layer seen through the placement adapter.
#include "codelib/formplacementadapter.h"

#include "platform/vcl/form.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// vcl::initialize and vcl::finalize bracket the form's life. While the form is maximized, bounds()
// still answers the restored rectangle. setBounds takes a width and height, while BoundsRect
// reports the right and bottom edges, so (5,6,250,150) becomes (5,6,255,156).
TEST(FormPlacementAdapter, AnswersTheNormalBoundsUnlessTheFormIsNormal) {
    // Static because QApplication keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "codelib_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    vcl::initialize();
    auto* form = new vcl::TForm(nullptr);
    form->SetName(QStringLiteral("MainForm"));
    form->SetBounds(10, 20, 300, 200);
    codelib::FormPlacementAdapter placed(*form);
    EXPECT_EQ(placed.name(), QStringLiteral("MainForm"));
    EXPECT_EQ(placed.bounds(), QRect(10, 20, 300, 200));
    EXPECT_EQ(placed.windowState(), codelib::wsNormal);
    form->Show();
    placed.setWindowState(codelib::wsMaximized);
    EXPECT_EQ(form->WindowState(), vcl::TWindowState::wsMaximized);
    EXPECT_EQ(placed.windowState(), codelib::wsMaximized);
    EXPECT_EQ(placed.bounds(), QRect(10, 20, 300, 200)); // the restored window's
    placed.setWindowState(codelib::wsNormal);
    placed.setBounds(QRect(5, 6, 250, 150));
    EXPECT_EQ(form->BoundsRect(), vcl::Rect(5, 6, 255, 156));
    delete form;
    vcl::finalize();
}

} // namespace
