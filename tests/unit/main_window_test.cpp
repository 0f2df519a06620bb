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

enum class Anchor { Fixed, Stretch, FollowRight };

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
    QWidget *control(const char *name) { return form->findChild<QWidget *>(QString::fromLatin1(name)); }

    void expectLayout(int growth)
    {
        for (const Placement &p : designed) {
            QWidget *w = control(p.name);
            ASSERT_NE(w, nullptr) << p.name;
            QRect expected = p.rect;
            if (p.anchor == Anchor::Stretch)
                expected.setWidth(expected.width() + growth);
            if (p.anchor == Anchor::FollowRight)
                expected.moveLeft(expected.left() + growth);
            EXPECT_EQ(w->geometry(), expected) << p.name << " after widening by " << growth;
        }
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

    form->resize(832, 368);
    QCoreApplication::processEvents();
    expectLayout(200);
}

TEST_F(MainWindow, HeightIsFixedAndWidthOnlyGrows)
{
    EXPECT_EQ(form->minimumHeight(), 368);
    EXPECT_EQ(form->maximumHeight(), 368);
    EXPECT_EQ(form->minimumWidth(), 632);
    EXPECT_GT(form->maximumWidth(), 632);
}

TEST_F(MainWindow, ControlsStartWithTheirDesignedTextsValuesAndHints)
{
    EXPECT_EQ(form->windowTitle(), "  Velmora v2.1");
    EXPECT_EQ(form->playButton->text(), "Play");
    EXPECT_EQ(form->stopButton->text(), "Стоп");
    EXPECT_EQ(form->startButton->text(), "Старт");
    EXPECT_EQ(form->nextButton->text(), "Следующий");
    EXPECT_EQ(form->pauseCountdownLabel->text(), "Timer");
    EXPECT_EQ(form->startAfterLabel->text(), "Запустить через              часов");
    EXPECT_EQ(form->muteOptionLabel->text(), "В паузах устанавливать громкость на минимум");
    EXPECT_EQ(form->delayDisplayLabel->text(), "Индикация включена");
    EXPECT_EQ(form->hideDelayBox->text(), "CheckBoxIn");
    EXPECT_TRUE(form->muteInPausesBox->isChecked());
    EXPECT_FALSE(form->hideDelayBox->isChecked());
    EXPECT_EQ(form->startDelayField->value(), 0);
    EXPECT_EQ(form->startDelayField->maximum(), 24);
    for (int i = 0; i < MainWindow::SlotCount; ++i) {
        EXPECT_EQ(form->slotFileFields[i]->text(), "перетащите сюда имя файла");
        EXPECT_EQ(form->slotPauseFields[i]->text(), "6");
        EXPECT_EQ(form->slotPauseFields[i]->maximum(), 60);
        EXPECT_EQ(form->slotLevelFields[i]->text(), "4");
        EXPECT_EQ(form->slotLevelFields[i]->maximum(), 8);
        EXPECT_EQ(form->slotPauseFields[i]->toolTip(), "Пауза (в минутах)");
        EXPECT_EQ(form->slotLevelFields[i]->toolTip(), "Уровень громкости воспроизведения");
    }
    EXPECT_EQ(form->valueAdjuster->minimum(), 0);
    EXPECT_EQ(form->valueAdjuster->maximum(), 100);
    EXPECT_EQ(form->valueAdjuster->value(), 0);
    EXPECT_EQ(form->playGauge->progress(), 0);
    EXPECT_EQ(form->playGauge->toolTip(), " Индикатор плеера");
    EXPECT_EQ(form->countdownGauge->toolTip(), " Индикатор таймера");
    EXPECT_EQ(form->fileList->toolTip(),
              "Перетащите в правую панель  или дублеклик для того что бы прослушать.");
    EXPECT_EQ(form->playButton->toolTip(), "Играть выбранный файл");
    EXPECT_EQ(form->startButton->toolTip(), "Запуск Velmora");
    EXPECT_EQ(form->nextButton->toolTip(), "Перейти к следующая установке");
    EXPECT_EQ(form->banner->toolTip(), "Открыть справочную информацию");
    EXPECT_TRUE(form->stopButton->toolTip().isEmpty());
    EXPECT_TRUE(form->valueAdjuster->toolTip().isEmpty());
}

TEST_F(MainWindow, StatusAndAboutPanelsStartHidden)
{
    showAndActivate();
    EXPECT_FALSE(form->runStatusLabel->isVisible());
    EXPECT_TRUE(form->startAfterLabel->isVisible());
    EXPECT_TRUE(form->startDelayField->isVisible());
    EXPECT_FALSE(form->aboutPanel->isVisible());
}

TEST_F(MainWindow, BannerCoversPlayAndTheAboutPanelLiesAboveAllElse)
{
    showAndActivate();
    EXPECT_EQ(form->childAt(form->playButton->geometry().center()), form->banner);
    form->aboutPanel->show();
    const QPoint overSlots = form->aboutPanel->geometry().topLeft() + QPoint(200, 60);
    QWidget *top = form->childAt(overSlots);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == static_cast<QWidget *>(form->aboutPanel) || form->aboutPanel->isAncestorOf(top));
    EXPECT_EQ(form->banner->pixmap().size(), QSize(486, 60));
    EXPECT_EQ(form->windowIcon().availableSizes().value(0), QSize(32, 32));
}

// Walked with the keys themselves: the number fields hand their focus to
// their text boxes, and a field left out of place in the focus chain still
// takes Tab through its text box.
TEST_F(MainWindow, TabAndShiftTabRunTheDesignedOrderAndFocusStartsOnTheDrives)
{
    showAndActivate();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->driveBox);
    QList<QWidget *> expected = {form->driveBox, form->folderList, form->fileList,
                                 form->playButton, form->stopButton, form->startButton, form->nextButton};
    for (int i = 0; i < MainWindow::SlotCount; ++i)
        expected << form->slotFileFields[i] << form->slotPauseFields[i]->edit() << form->slotLevelFields[i]->edit();
    expected << form->valueAdjuster << form->startDelayField->edit() << form->muteInPausesBox << form->hideDelayBox << form->driveBox;

    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "Tab " << i;
    }
    for (qsizetype i = expected.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "Shift+Tab " << i;
    }
}

TEST_F(MainWindow, HiddenStartDelayFieldIsSkippedByTab)
{
    showAndActivate();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->startDelayField->hide();
    form->valueAdjuster->setFocus();
    QTest::keyClick(form->valueAdjuster, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->muteInPausesBox);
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
        {form->fileList, 13, false, false}, {form->playButton, 13, true, false},
        {form->runStatusLabel, 21, false, false},       {form->startAfterLabel, 16, false, false},
        {form->pauseCountdownLabel, 16, true, false},        {form->slotFileFields[0], 13, false, false},
        {form->slotLevelFields[0], 11, false, false},       {form->muteOptionLabel, 15, true, true},
        {form->delayDisplayLabel, 15, true, true},         {form->aboutTitleLabel, 16, true, false},
        {form->webAddressLabel, 13, false, true},
    };
    for (const FontCase &c : cases) {
        const QFont font = c.widget->font();
        const std::string name = c.widget->objectName().toStdString();
        EXPECT_EQ(font.pixelSize(), c.pixels) << name;
        EXPECT_EQ(font.bold(), c.bold) << name;
        EXPECT_EQ(font.underline(), c.underline) << name;
        EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans") << name;
    }
}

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
        reference->setChecked(control->isChecked());
        return reference;
    };
    auto scrollBar = std::make_unique<QScrollBar>(Qt::Vertical);
    scrollBar->setRange(0, 100);
    scrollBar->setPageStep(1);
    const struct {
        const char *what;
        QWidget *control;
        std::unique_ptr<QWidget> reference;
    } cases[] = {
        {"stopButton", form->stopButton, button(form->stopButton)},
        {"startButton", form->startButton, button(form->startButton)},
        {"nextButton", form->nextButton, button(form->nextButton)},
        {"valueAdjuster", form->valueAdjuster, std::move(scrollBar)},
        {"slotPauseField1's up arrow", form->slotPauseFields[0]->upButton(), arrow(form->slotPauseFields[0]->upButton())},
        {"slotLevelField6's down arrow", form->slotLevelFields[5]->downButton(), arrow(form->slotLevelFields[5]->downButton())},
        {"startDelayField's up arrow", form->startDelayField->upButton(), arrow(form->startDelayField->upButton())},
        {"muteInPausesBox, only an indicator", form->muteInPausesBox, checkBox(form->muteInPausesBox)},
        {"hideDelayBox", form->hideDelayBox, checkBox(form->hideDelayBox)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.reference->setFont(c.control->font());
        c.reference->resize(c.control->size());
        EXPECT_EQ(look(c.control), look(c.reference.get()));
    }

    const QImage window = form->grab().toImage();
    EXPECT_EQ(window.pixelColor(2, 264), QColor(0, 0, 255)) << "the bare window is blue";
}

TEST_F(MainWindow, OptionBoxesNameWhatTheyDo)
{
    form->muteInPausesBox->click();
    EXPECT_EQ(form->muteOptionLabel->text(), "НЕ выключать звук в паузах");
    form->muteInPausesBox->click();
    EXPECT_EQ(form->muteOptionLabel->text(), "Выключать звук в паузах");
    form->hideDelayBox->click();
    EXPECT_EQ(form->delayDisplayLabel->text(), "Индикация выключена");
    form->hideDelayBox->click();
    EXPECT_EQ(form->delayDisplayLabel->text(), "Индикация включена");
    EXPECT_EQ(form->muteOptionLabel->width(), form->muteOptionLabel->sizeHint().width());
}

} // namespace
