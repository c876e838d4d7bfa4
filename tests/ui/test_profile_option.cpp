#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "StatusTexts.h"

namespace {

// Another profile file than the default one, in a folder that does not exist yet, beside a
// default profile that holds another PIN.
class ProfileFileTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        writeProfile(kDefaultProfile);
        profileFile =
            std::filesystem::path(dataHome.path().toStdString()) / "participant-3" / "p.bin";
    }

    const std::vector<std::uint8_t> kDefaultProfile = enrolledProfile("11112222", 5, 6);
};

TEST_F(ProfileFileTest, IsReadInsteadOfTheDefaultOne) {
    writeProfile(enrolledProfile("12345678", 28, 11));
    start();
    EXPECT_EQ(status(), kStartTest);
    EXPECT_EQ(form1->Edit1->text(), "28%  +/- ");
    EXPECT_EQ(form1->Edit2->text(), "11%  +/- ");
}

TEST_F(ProfileFileTest, ThatIsMissingStartsWithoutAPinAndIsCreatedBySaving) {
    start();
    EXPECT_EQ(status(), kNoPin);
    EXPECT_EQ(form1->Edit1->text(), "7%  +/- ");
    dialogs.answers = {true};
    runUntilClosed([this] { click(form1->Button13); });
    EXPECT_EQ(dialogs.asked, QStringList{" Save Profile "}) << "the save question is as always";
    const std::vector<std::uint8_t> saved = readProfile();
    ASSERT_EQ(saved.size(), 100u);
    EXPECT_EQ(saved[0], 0) << "no PIN";
    EXPECT_EQ(saved[92], 7);
    EXPECT_EQ(saved[96], 10);
    profileFile.clear();
    EXPECT_EQ(readProfile(), kDefaultProfile) << "the default profile is left alone";
}

}  // namespace
