// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/texts.h"
#include "tests/support/form_fixture.h"
#include "ui/gauge.h"
#include "ui/panel.h"
#include "ui/spin_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// How a control answers extra window width, as expectLayout reads it: Fixed keeps its rectangle,
// Stretch keeps its left edge and widens by the whole growth, FollowRight keeps its width and
// moves right by the whole growth. None of them changes the vertical place, since the window's
// height is fixed.
enum class Anchor { Fixed, Stretch, FollowRight };

// The name is the object name that control() searches for. The rectangle is relative to the
// control's parent and holds at the window's smallest width, 632. A child of a stretching panel
// therefore needs an anchor of its own: gaugePanel and playGauge both stretch, each by the full
// growth.
struct Placement {
    const char *name;
    QRect rect;
    Anchor anchor;
};

// Rectangles inside each control's container, as designed.
const Placement designed[] = {
    {"driveBox", {6, 5, 250, 22}, Anchor::Fixed},
    {"folderList", {6, 30, 250, 61}, Anchor::Fixed},
    {"fileList", {6, 96, 250, 165}, Anchor::Fixed},
    {"playButton", {315, 24, 250, 20}, Anchor::Fixed},
    {"statusPanel", {260, 63, 366, 29}, Anchor::Stretch},
    {"runStatusLabel", {2, 2, 324, 23}, Anchor::Fixed},
    {"startAfterLabel", {84, 3, 232, 24}, Anchor::Fixed},
    {"startDelayField", {222, 5, 40, 22}, Anchor::Fixed},
    {"pauseCountdownPanel", {532, 96, 72, 22}, Anchor::Stretch},
    {"stopButton", {352, 97, 86, 21}, Anchor::Fixed},
    {"startButton", {261, 97, 86, 21}, Anchor::Fixed},
    {"slotFileField1", {261, 123, 270, 22}, Anchor::Stretch},
    {"slotFileField4", {261, 192, 271, 22}, Anchor::Stretch},
    {"slotFileField6", {261, 238, 271, 22}, Anchor::Stretch},
    {"nextButton", {443, 97, 86, 21}, Anchor::Fixed},
    {"slotLevelField1", {572, 123, 33, 22}, Anchor::FollowRight},
    {"slotLevelField6", {572, 238, 33, 22}, Anchor::FollowRight},
    {"valueAdjuster", {609, 96, 16, 163}, Anchor::FollowRight},
    {"slotPauseField1", {533, 123, 38, 22}, Anchor::FollowRight},
    {"slotPauseField6", {533, 238, 38, 22}, Anchor::FollowRight},
    {"gaugePanel", {4, 266, 621, 52}, Anchor::Stretch},
    {"playGauge", {9, 9, 603, 13}, Anchor::Stretch},
    {"countdownGauge", {9, 30, 603, 13}, Anchor::Stretch},
    {"optionsPanel", {3, 323, 622, 37}, Anchor::Stretch},
    {"muteInPausesBox", {31, 11, 21, 17}, Anchor::FollowRight},
    {"hideDelayBox", {418, 11, 17, 17}, Anchor::FollowRight},
    {"bannerPanel", {260, 5, 366, 55}, Anchor::Stretch},
    {"aboutPanel", {123, 100, 440, 139}, Anchor::Fixed},
    {"aboutTitleLabel", {36, 11, 169, 20}, Anchor::Fixed},
    {"aboutLinksPanel", {15, 99, 409, 28}, Anchor::Fixed},
    {"webAddressLabel", {26, 7, 192, 16}, Anchor::Fixed},
    {"mailAddressLabel", {248, 7, 137, 16}, Anchor::Fixed},
};

// Labels that size themselves to their text keep only their left and top.
const Placement autoSized[] = {
    {"pauseCountdownLabel", {5, 0, 43, 19}, Anchor::Fixed},
    {"muteOptionLabel", {56, 8, 343, 18}, Anchor::FollowRight},
    {"delayDisplayLabel", {442, 9, 161, 18}, Anchor::FollowRight},
};

struct MainWindow : FormFixture {
    // Searches all descendants, so a control is found inside its panel too. It gives null when no
    // widget bears the name, which is why callers assert before they use the result.
    QWidget *control(const char *name) { return form->findChild<QWidget *>(QString::fromLatin1(name)); }

    // Checks both tables against the window as it stands; growth is the width added to the
    // designed 632. A missing control ends this function at once, because ASSERT returns from it,
    // but the calling test goes on.
    void expectLayout(int growth)
    {
        for (const Placement &p : designed) {
            QWidget *w = control(p.name);
            ASSERT_NE(w, nullptr) << p.name;
            QRect expected = p.rect;
            // With a growth of 200, statusPanel is expected to be 566 wide instead of 366, still
            // starting at 260.
            if (p.anchor == Anchor::Stretch)
                expected.setWidth(expected.width() + growth);
            // moveLeft shifts the whole rectangle, whereas setLeft would change its width: with a
            // growth of 200, slotLevelField1 goes from 572 to 772 and stays 33 wide.
            if (p.anchor == Anchor::FollowRight)
                expected.moveLeft(expected.left() + growth);
            EXPECT_EQ(w->geometry(), expected) << p.name << " after widening by " << growth;
        }
        // The width and height in this table are not compared, since they depend on the text and
        // its font. Only the left edge can move: muteOptionLabel goes from 56 to 256 when the
        // window grows by 200.
        for (const Placement &p : autoSized) {
            QWidget *w = control(p.name);
            ASSERT_NE(w, nullptr) << p.name;
            const int left = p.rect.left() + (p.anchor == Anchor::FollowRight ? growth : 0);
            EXPECT_EQ(w->pos(), QPoint(left, p.rect.top())) << p.name << " after widening by " << growth;
        }
    }
};

TEST_F(MainWindow, ControlsSitWhereDesignedAndFollowTheWidthAsAnchored)
{
    showAndActivate();
    EXPECT_EQ(form->size(), QSize(632, 368));
    expectLayout(0);

    // 832 less the designed 632 is the growth of 200 handed to expectLayout below; the two must be
    // changed together.
    form->resize(832, 368);
    // Lets events that the resize has posted be handled before any geometry is read.
    QCoreApplication::processEvents();
    expectLayout(200);
}

TEST_F(MainWindow, HeightIsFixedAndWidthOnlyGrows)
{
    // Equal minimum and maximum are what fix the height. The minimum width is the designed one, so
    // the growth that expectLayout works with cannot be negative for a user's window.
    EXPECT_EQ(form->minimumHeight(), 368);
    EXPECT_EQ(form->maximumHeight(), 368);
    EXPECT_EQ(form->minimumWidth(), 632);
    EXPECT_GT(form->maximumWidth(), 632);
}

// The texts are literals rather than calls into texts::, so a changed wording shows up here. They
// are in the program's own language, as no translator is installed by this test.
TEST_F(MainWindow, ControlsStartWithTheirDesignedTextsValuesAndHints)
{
    EXPECT_EQ(form->windowTitle(), "  Velmora v2.1");
    EXPECT_EQ(ui().playButton->text(), "Play");
    EXPECT_EQ(ui().stopButton->text(), "Стоп");
    EXPECT_EQ(ui().startButton->text(), "Старт");
    EXPECT_EQ(ui().nextButton->text(), "Следующий");
    EXPECT_EQ(ui().pauseCountdownLabel->text(), "Timer");
    EXPECT_EQ(ui().startAfterLabel->text(), "Запустить через              часов");
    // This text is shown only until the box is first clicked; after that the label takes one of
    // two other wordings, which OptionBoxesNameWhatTheyDo checks.
    EXPECT_EQ(ui().muteOptionLabel->text(), "В паузах устанавливать громкость на минимум");
    EXPECT_EQ(ui().delayDisplayLabel->text(), "Индикация включена");
    EXPECT_EQ(ui().hideDelayBox->text(), "CheckBoxIn");
    EXPECT_TRUE(ui().muteInPausesBox->isChecked());
    EXPECT_FALSE(ui().hideDelayBox->isChecked());
    EXPECT_EQ(ui().startDelayField->value(), 0);
    EXPECT_EQ(ui().startDelayField->maximum(), 24);
    for (int i = 0; i < RingSetup::slotCount; ++i) {
        EXPECT_EQ(ui().slotFileFields[i]->text(), "перетащите сюда имя файла");
        EXPECT_EQ(ui().slotPauseFields[i]->text(), "6");
        EXPECT_EQ(ui().slotPauseFields[i]->maximum(), 60);
        EXPECT_EQ(ui().slotLevelFields[i]->text(), "4");
        EXPECT_EQ(ui().slotLevelFields[i]->maximum(), 8);
        EXPECT_EQ(ui().slotPauseFields[i]->toolTip(), "Пауза (в минутах)");
        EXPECT_EQ(ui().slotLevelFields[i]->toolTip(), "Уровень громкости воспроизведения");
    }
    EXPECT_EQ(ui().valueAdjuster->minimum(), 0);
    EXPECT_EQ(ui().valueAdjuster->maximum(), 100);
    EXPECT_EQ(ui().valueAdjuster->value(), 0);
    EXPECT_EQ(ui().playGauge->progress(), 0);
    EXPECT_EQ(ui().playGauge->toolTip(), " Индикатор плеера");
    EXPECT_EQ(ui().countdownGauge->toolTip(), " Индикатор таймера");
    EXPECT_EQ(ui().fileList->toolTip(),
              "Перетащите в правую панель  или дублеклик для того что бы прослушать.");
    EXPECT_EQ(ui().playButton->toolTip(), "Играть выбранный файл");
    EXPECT_EQ(ui().startButton->toolTip(), "Запуск Velmora");
    EXPECT_EQ(ui().nextButton->toolTip(), "Перейти к следующая установке");
    EXPECT_EQ(ui().banner->toolTip(), "Открыть справочную информацию");
    EXPECT_TRUE(ui().stopButton->toolTip().isEmpty());
    EXPECT_TRUE(ui().valueAdjuster->toolTip().isEmpty());
}

TEST_F(MainWindow, StatusAndAboutPanelsStartHidden)
{
    // isVisible() is true only when all the parents are shown as well. Without a shown window the
    // two checks for hidden panels would pass for nothing and the other two would fail.
    showAndActivate();
    EXPECT_FALSE(ui().runStatusLabel->isVisible());
    EXPECT_TRUE(ui().startAfterLabel->isVisible());
    EXPECT_TRUE(ui().startDelayField->isVisible());
    EXPECT_FALSE(ui().aboutPanel->isVisible());
}

TEST_F(MainWindow, BannerCoversPlayAndTheAboutPanelLiesAboveAllElse)
{
    showAndActivate();
    // childAt gives the topmost visible child at a point. The button spans 315 to 565 across and
    // 24 to 44 down, wholly inside the banner's panel, so its centre must yield the banner.
    EXPECT_EQ(form->childAt(ui().playButton->geometry().center()), ui().banner);
    ui().aboutPanel->show();
    // The panel starts at 123, 100, so this point is 323, 160 in the window: inside the panel and
    // also within the area of the slots' file names, where a wrong stacking order would show.
    const QPoint overSlots = ui().aboutPanel->geometry().topLeft() + QPoint(200, 60);
    QWidget *top = form->childAt(overSlots);
    ASSERT_NE(top, nullptr);
    // The point may hit one of the panel's own children, which counts as the panel being on top.
    EXPECT_TRUE(top == static_cast<QWidget *>(ui().aboutPanel) || ui().aboutPanel->isAncestorOf(top));
    EXPECT_EQ(ui().banner->pixmap().size(), QSize(486, 60));
    // value(0) gives an invalid size if the icon has none, so an absent icon fails the comparison
    // instead of reading past the list's end.
    EXPECT_EQ(form->windowIcon().availableSizes().value(0), QSize(32, 32));
}

// Walked with the keys themselves: the number fields hand their focus to
// their text boxes, and a field left out of place in the focus chain still
// takes Tab through its text box.
TEST_F(MainWindow, TabAndShiftTabRunTheDesignedOrderAndFocusStartsOnTheDrives)
{
    showAndActivate();
    form->activateWindow();
    // Until the window is active the application has no focus widget, and the key clicks below
    // would have nowhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), ui().driveBox);
    // The list begins and ends with the drive box, so the walk also proves that the chain closes
    // on itself.
    QList<QWidget *> expected = {ui().driveBox, ui().folderList, ui().fileList,
                                 ui().playButton, ui().stopButton, ui().startButton, ui().nextButton};
    for (int i = 0; i < RingSetup::slotCount; ++i)
        expected << ui().slotFileFields[i] << ui().slotPauseFields[i]->edit() << ui().slotLevelFields[i]->edit();
    expected << ui().valueAdjuster << ui().startDelayField->edit() << ui().muteInPausesBox << ui().hideDelayBox << ui().driveBox;

    // Starts at 1 because the focus on entry 0 was checked above. Each key goes to whichever
    // widget has the focus, so one misplaced field can make the later steps fail too.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "Tab " << i;
    }
    // The forward walk ended on the last entry, so the first step back must reach the one before
    // it, at size() - 2. The signed index lets the loop end after 0.
    for (qsizetype i = expected.size() - 2; i >= 0; --i) {
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are given.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "Shift+Tab " << i;
    }
}

TEST_F(MainWindow, HiddenStartDelayFieldIsSkippedByTab)
{
    showAndActivate();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The field comes right after the value adjuster in the designed order, so Tab from there
    // would land on it if it were shown.
    ui().startDelayField->hide();
    ui().valueAdjuster->setFocus();
    QTest::keyClick(ui().valueAdjuster, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui().muteInPausesBox);
}

TEST_F(MainWindow, FontsAreAskedForByPixelSizeWithAMetricCompatibleFallback)
{
    struct FontCase {
        QWidget *widget;
        int pixels;
        bool bold;
        bool underline;
    };
    const FontCase cases[] = {
        {ui().fileList, 13, false, false}, {ui().playButton, 13, true, false},
        {ui().runStatusLabel, 21, false, false},       {ui().startAfterLabel, 16, false, false},
        {ui().pauseCountdownLabel, 16, true, false},        {ui().slotFileFields[0], 13, false, false},
        {ui().slotLevelFields[0], 11, false, false},       {ui().muteOptionLabel, 15, true, true},
        {ui().delayDisplayLabel, 15, true, true},         {ui().aboutTitleLabel, 16, true, false},
        {ui().webAddressLabel, 13, false, true},
    };
    for (const FontCase &c : cases) {
        const QFont font = c.widget->font();
        const std::string name = c.widget->objectName().toStdString();
        // pixelSize() is -1 for a font set in points, so this also catches a size given in the
        // wrong unit.
        EXPECT_EQ(font.pixelSize(), c.pixels) << name;
        EXPECT_EQ(font.bold(), c.bold) << name;
        EXPECT_EQ(font.underline(), c.underline) << name;
        // font() holds what was asked for, while QFontInfo tells which font the system really
        // uses. The check therefore needs Liberation Sans installed where the test runs.
        EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans") << name;
    }
}

// Each control is compared pixel by pixel with a plain widget of the same kind that has the same
// text or state, font and size. A colour or style reaching the control from the window would make
// the two pictures differ.
TEST_F(MainWindow, OnlyTheDesignedColoursShowAndUncolouredControlsLookAsTheDesktopDrawsThem)
{
    const auto button = [](QPushButton *control) {
        return std::make_unique<QPushButton>(control->text());
    };
    const auto arrow = [](QToolButton *control) {
        auto reference = std::make_unique<QToolButton>();
        reference->setArrowType(control->arrowType());
        return reference;
    };
    // As drawn, whatever image format the two grabs come in.
    const auto look = [](QWidget *widget) { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    const auto checkBox = [](QCheckBox *control) {
        auto reference = std::make_unique<QCheckBox>(control->text());
        // The state must be copied, since muteInPausesBox starts checked and an unchecked
        // reference would draw differently.
        reference->setChecked(control->isChecked());
        return reference;
    };
    auto scrollBar = std::make_unique<QScrollBar>(Qt::Vertical);
    scrollBar->setRange(0, 100);
    // The slider's length depends on the range and the page step, so the reference needs both set
    // like the adjuster's.
    scrollBar->setPageStep(1);
    const struct {
        const char *what;
        QWidget *control;
        // Owns the reference for the length of the test. The pointers cannot be copied, so the
        // loop below takes each case by reference.
        std::unique_ptr<QWidget> reference;
    } cases[] = {
        {"stopButton", ui().stopButton, button(ui().stopButton)},
        {"startButton", ui().startButton, button(ui().startButton)},
        {"nextButton", ui().nextButton, button(ui().nextButton)},
        {"valueAdjuster", ui().valueAdjuster, std::move(scrollBar)},
        {"slotPauseField1's up arrow", ui().slotPauseFields[0]->upButton(), arrow(ui().slotPauseFields[0]->upButton())},
        {"slotLevelField6's down arrow", ui().slotLevelFields[5]->downButton(), arrow(ui().slotLevelFields[5]->downButton())},
        {"startDelayField's up arrow", ui().startDelayField->upButton(), arrow(ui().startDelayField->upButton())},
        {"muteInPausesBox, only an indicator", ui().muteInPausesBox, checkBox(ui().muteInPausesBox)},
        {"hideDelayBox", ui().hideDelayBox, checkBox(ui().hideDelayBox)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Font and size are set before the grab because both change what is drawn; grab() renders
        // the reference without its ever being shown.
        c.reference->setFont(c.control->font());
        c.reference->resize(c.control->size());
        EXPECT_EQ(look(c.control), look(c.reference.get()));
    }

    const QImage window = form->grab().toImage();
    // The point lies in the gap between the file list, which ends at 261, and the gauge panel,
    // which starts at 266, and left of both, so no control covers it.
    EXPECT_EQ(window.pixelColor(2, 264), QColor(0, 0, 255)) << "the bare window is blue";
}

TEST_F(MainWindow, OptionBoxesNameWhatTheyDo)
{
    // The box starts checked, so the first click clears it and the second sets it again. The label
    // then names the action, not the wording it was designed with.
    ui().muteInPausesBox->click();
    EXPECT_EQ(ui().muteOptionLabel->text(), "НЕ выключать звук в паузах");
    ui().muteInPausesBox->click();
    EXPECT_EQ(ui().muteOptionLabel->text(), "Выключать звук в паузах");
    ui().hideDelayBox->click();
    EXPECT_EQ(ui().delayDisplayLabel->text(), "Индикация выключена");
    ui().hideDelayBox->click();
    EXPECT_EQ(ui().delayDisplayLabel->text(), "Индикация включена");
    // The label must have resized itself to its latest text, or a longer wording would be cut off.
    EXPECT_EQ(ui().muteOptionLabel->width(), ui().muteOptionLabel->sizeHint().width());
}

} // namespace
