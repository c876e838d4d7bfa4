#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "Unit3.h"

namespace {

TEST(SplashWindow, HasItsCaptionFrameAndIcon) {
    TForm3 form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Brindlemark");
    EXPECT_EQ(form.minimumSize(), QSize(459, 222));
    EXPECT_EQ(form.maximumSize(), QSize(459, 222));
    EXPECT_EQ(form.font().pixelSize(), 11);
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));

    // Made from its pixels, while the installed 32-pixel icon is a file: both are drawn
    // from the same shapes, so they must agree pixel for pixel.
    const QImage installed(TALLOWEN_INSTALLED_ICON_32);
    ASSERT_EQ(installed.size(), QSize(32, 32));
    EXPECT_EQ(form.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              installed.convertToFormat(QImage::Format_ARGB32));
}

TEST(SplashWindow, LabelsShowTheirTextsWhereTheyBelong) {
    struct Expected {
        const char* name;
        const char* text;
        QPoint position;
        int pixelHeight;
        bool bold;
    };
    const Expected labels[] = {
        {"Label1", "Brindlemark", {272, 16}, 24, true},
        {"Label6", "( Prototype Version )", {312, 56}, 11, false},
        {"Label2", "Numeric Input Via", {293, 88}, 16, true},
        {"Label3", "Mouse or Keyboard", {288, 112}, 16, true},
        {"Label4", nullptr, {300, 160}, 11, true},
        {"Label5", "( this screen will disappear in 6 seconds )", {264, 184}, 11, false},
    };
    TForm3 form;
    for (const Expected& e : labels) {
        const auto* label = form.findChild<QLabel*>(e.name);
        ASSERT_NE(label, nullptr) << e.name;
        if (e.text) {
            EXPECT_EQ(label->text(), e.text);
        } else {
            EXPECT_TRUE(label->text().endsWith(".example")) << label->text().toStdString();
        }
        EXPECT_EQ(label->pos(), e.position) << e.name;
        EXPECT_EQ(label->size(), label->sizeHint()) << e.name;
        EXPECT_LT(label->geometry().right(), form.width()) << e.name << " is cut off";
        EXPECT_EQ(label->font().pixelSize(), e.pixelHeight) << e.name;
        EXPECT_EQ(label->font().bold(), e.bold) << e.name;
    }
    EXPECT_EQ(form.Label4->text().count('@'), 1);
}

TEST(SplashWindow, PictureIsStretchedOverTheImageArea) {
    TForm3 form;
    const QLabel* image = form.findChild<QLabel*>("Image1");
    ASSERT_EQ(image, form.Image1);
    EXPECT_EQ(image->geometry(), QRect(16, 8, 241, 201));
    const QImage picture = image->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(200, 136));

    const QImage shown = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage stretched =
        picture.scaled(241, 201, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, stretched);
}

TEST(SplashWindow, ShowsCentredOnThePrimaryScreen) {
    TForm3 form;
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.isVisible());
    const QPoint offset =
        form.geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    // The frame, where the platform draws one, may shift the client area by its width.
    EXPECT_LE(offset.manhattanLength(), 10);
}

}  // namespace
