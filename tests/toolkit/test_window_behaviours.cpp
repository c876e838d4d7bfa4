#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "Application.h"
#include "ClassicFonts.h"
#include "ExposeWatcher.h"
#include "FixedRowList.h"
#include "Focus.h"
#include "NumLock.h"
#include "ProfileFolder.h"
#include "UserDialogs.h"

namespace {

Application& app() {
    return *static_cast<Application*>(QCoreApplication::instance());
}

// Lets queued calls and window-system events run.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

TEST(ChangeEventsTest, EditAndSliderSettersRaiseTheirChangeAtOnce) {
    QLineEdit edit;
    QSignalSpy edited(&edit, &QLineEdit::textChanged);
    edit.setText("7");
    edit.setText("7");
    edit.clear();
    edit.clear();
    EXPECT_EQ(edited.count(), 2);

    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 50);
    QSignalSpy moved(&slider, &QSlider::valueChanged);
    slider.setValue(64);
    EXPECT_EQ(slider.value(), 50);
    slider.setValue(50);
    EXPECT_EQ(moved.count(), 1);
}

TEST(ExposeWatcherTest, RunsOnceWhenShownAndNotForChildChanges) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    int exposures = 0;
    new ExposeWatcher(&window, [&] {
        ++exposures;
        edit->setText(QString::number(exposures));  // changing a child must not loop
    });
    EXPECT_EQ(exposures, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    EXPECT_EQ(exposures, 1);
    window.hide();
    settle();
    EXPECT_EQ(exposures, 1);
    window.show();
    settle();
    EXPECT_EQ(exposures, 2);
}

TEST(FocusTest, RequestFocusActivatesTheWindowOfTheControl) {
    QWidget first;
    QWidget second;
    auto* field = new QLineEdit(&first);
    field->move(-45, -41);  // an off-window field still takes the focus
    first.show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    second.activateWindow();
    settle();
    requestFocus(field);
    settle();
    EXPECT_TRUE(first.isActiveWindow());
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "5");
    EXPECT_EQ(field->text(), "5");
}

TEST(SecondaryWindowTest, ClosingHidesWithoutDestroying) {
    QPointer<QWidget> secondary = new QWidget;
    secondary->show();
    secondary->close();
    settle();
    ASSERT_FALSE(secondary.isNull());
    EXPECT_FALSE(secondary->isVisible());
    delete secondary;
}

TEST(ApplicationTest, ExceptionsFromHandlersAreReportedAndTheLoopGoesOn) {
    QStringList reported;
    app().setExceptionReporter([&](const QString& message) { reported << message; });
    bool laterRan = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("handler failed"); });
    QTimer::singleShot(0, [&] { laterRan = true; });
    settle();
    app().setExceptionReporter({});
    EXPECT_EQ(reported, QStringList{"handler failed"});
    EXPECT_TRUE(laterRan);
}

TEST(ApplicationTest, RunMainWindowEndsTheLoopAndDestroysOnce) {
    int destroyed = 0;
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(app().runMainWindow([&] { ++destroyed; }), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(app().quitOnLastWindowClosed());
}

// The face and pixel height a widget is drawn with.
std::pair<std::string, int> drawnFace(const QWidget* widget) {
    const QFontInfo info(widget->font());
    return {info.family().toStdString(), info.pixelSize()};
}

TEST(UserDialogsTest, TheRealQuestionAnswersYesOnReturnAndNoOnEscape) {
    MessageBoxDialogs dialogs;
    for (const auto& [key, expected] : {std::pair{Qt::Key_Return, true}, {Qt::Key_Escape, false}}) {
        QTimer::singleShot(0, [key = key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->windowTitle(), " Keypad ");
            EXPECT_EQ(box->text(), " 'Num Lock' is off - continue ?");
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            QTest::keyClick(box, key);
        });
        EXPECT_EQ(dialogs.askYesNo(nullptr, " Keypad ", " 'Num Lock' is off - continue ?"),
                  expected);
    }
}

// The questions read in the windows' face: the text and every button, not the desktop's.
TEST(UserDialogsTest, TheQuestionAndWarningUseTheWindowsClassicFont) {
    const QFontInfo classic(classicFont("MS Sans Serif", 11));
    const std::pair<std::string, int> windowsFace{classic.family().toStdString(), 11};
    MessageBoxDialogs dialogs;
    const auto checkBox = [&windowsFace](QMessageBox::Icon icon) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), icon);
        const auto labels = box->findChildren<QLabel*>();
        const auto text = std::find_if(labels.begin(), labels.end(), [box](QLabel* label) {
            return label->text() == box->text();
        });
        ASSERT_NE(text, labels.end());
        EXPECT_EQ(drawnFace(*text), windowsFace);
        ASSERT_FALSE(box->buttons().isEmpty());
        for (const QAbstractButton* button : box->buttons()) {
            EXPECT_EQ(drawnFace(button), windowsFace) << button->text().toStdString();
        }
        box->reject();
    };
    QTimer::singleShot(0, [&] { checkBox(QMessageBox::Question); });
    dialogs.askYesNo(nullptr, " Save ", " Save the profile ?");
    QTimer::singleShot(0, [&] { checkBox(QMessageBox::Warning); });
    dialogs.warn(nullptr, " Record ", " The row could not be written.");
}

TEST(FixedRowListTest, RowsHaveTheFixedHeightAndAreCutNotElided) {
    QListWidget list;
    list.resize(100, 100);
    useFixedRows(&list);
    appendFixedRow(&list, QString(85, '-'), 13);
    appendFixedRow(&list, "", 13);
    list.show();
    settle();
    EXPECT_EQ(list.textElideMode(), Qt::ElideNone);
    EXPECT_EQ(list.visualItemRect(list.item(1)).height(), 13);
    EXPECT_EQ(list.visualItemRect(list.item(1)).top(), 13);
}

TEST(NumLockTest, ReadsOnWhereTheStateCannotBeRead) {
    // Offscreen has an X11 interface without a display: must not crash, reports "on".
    EXPECT_TRUE(X11NumLock().isOn());
}

TEST(ProfileFolderTest, FollowsXdgDataHome) {
    QTemporaryDir data;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    EXPECT_EQ(profileFolder(), std::filesystem::path(data.path().toStdString()) / "Tallowen");
    if (saved.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", saved);
    }
}

TEST(ClassicFontsTest, NamedFacesFallBackToInstalledFacesAtThePixelHeight) {
    const QFont status = classicFont("Courier New", 12, true);
    EXPECT_EQ(status.pixelSize(), 12);
    EXPECT_TRUE(status.bold());
    EXPECT_TRUE(QFontInfo(status).fixedPitch());
    EXPECT_FALSE(QFontInfo(classicFont("MS Sans Serif", 11)).fixedPitch());
}

// A classic name stands for the one installed face that draws it, so that Qt never searches
// fontconfig's fallbacks for the absent classic face.
TEST(ClassicFontsTest, NameTheOneInstalledFaceTheyAreDrawnWith) {
    for (const char* face : {"MS Sans Serif", "Courier New", "Comic Sans MS"}) {
        const QFont font = classicFont(face, 12);
        EXPECT_EQ(font.families(), QStringList{QFontInfo(font).family()}) << face;
        EXPECT_TRUE(QFontDatabase::families().contains(font.families().constFirst())) << face;
    }
}

}  // namespace
