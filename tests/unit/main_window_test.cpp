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
    {"DriveComboBox1", {6, 5, 250, 22}, Anchor::Fixed},
    {"DirectoryListBox1", {6, 30, 250, 61}, Anchor::Fixed},
    {"FileListBox1", {6, 96, 250, 165}, Anchor::Fixed},
    {"Button1", {315, 24, 250, 20}, Anchor::Fixed},
    {"Panel1", {260, 63, 366, 29}, Anchor::Stretch},
    {"Label3", {2, 2, 324, 23}, Anchor::Fixed},
    {"StaticText1", {84, 3, 232, 24}, Anchor::Fixed},
    {"SEzad", {222, 5, 40, 22}, Anchor::Fixed},
    {"Panel2", {532, 96, 72, 22}, Anchor::Stretch},
    {"Button2", {352, 97, 86, 21}, Anchor::Fixed},
    {"Button3", {261, 97, 86, 21}, Anchor::Fixed},
    {"EF1", {261, 123, 270, 22}, Anchor::Stretch},
    {"EF4", {261, 192, 271, 22}, Anchor::Stretch},
    {"EF6", {261, 238, 271, 22}, Anchor::Stretch},
    {"Button4", {443, 97, 86, 21}, Anchor::Fixed},
    {"SEv1", {572, 123, 33, 22}, Anchor::FollowRight},
    {"SEv6", {572, 238, 33, 22}, Anchor::FollowRight},
    {"SB1", {609, 96, 16, 163}, Anchor::FollowRight},
    {"ET1", {533, 123, 38, 22}, Anchor::FollowRight},
    {"ET6", {533, 238, 38, 22}, Anchor::FollowRight},
    {"Panel3", {4, 266, 621, 52}, Anchor::Stretch},
    {"Gauge1", {9, 9, 603, 13}, Anchor::Stretch},
    {"Gauge2", {9, 30, 603, 13}, Anchor::Stretch},
    {"Panel4", {3, 323, 622, 37}, Anchor::Stretch},
    {"CheckBox1", {31, 11, 21, 17}, Anchor::FollowRight},
    {"CheckBox2", {418, 11, 17, 17}, Anchor::FollowRight},
    {"Panel5", {260, 5, 366, 55}, Anchor::Stretch},
    {"Panel6", {123, 100, 440, 139}, Anchor::Fixed},
    {"Label7", {36, 11, 169, 20}, Anchor::Fixed},
    {"Panel7", {15, 99, 409, 28}, Anchor::Fixed},
    {"Label10", {26, 7, 192, 16}, Anchor::Fixed},
    {"Label2", {248, 7, 137, 16}, Anchor::Fixed},
};

// Labels that size themselves to their text keep only their left and top.
const Placement autoSized[] = {
    {"Label1", {5, 0, 43, 19}, Anchor::Fixed},
    {"Lgvp", {56, 8, 343, 18}, Anchor::FollowRight},
    {"Label4", {442, 9, 161, 18}, Anchor::FollowRight},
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
    EXPECT_EQ(form->Button1->text(), "Play");
    EXPECT_EQ(form->Button2->text(), "Стоп");
    EXPECT_EQ(form->Button3->text(), "Старт");
    EXPECT_EQ(form->Button4->text(), "Следующий");
    EXPECT_EQ(form->Label1->text(), "Timer");
    EXPECT_EQ(form->StaticText1->text(), "Запустить через              часов");
    EXPECT_EQ(form->Lgvp->text(), "В паузах устанавливать громкость на минимум");
    EXPECT_EQ(form->Label4->text(), "Индикация включена");
    EXPECT_EQ(form->CheckBox2->text(), "CheckBoxIn");
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_FALSE(form->CheckBox2->isChecked());
    EXPECT_EQ(form->SEzad->value(), 0);
    EXPECT_EQ(form->SEzad->maximum(), 24);
    for (int i = 0; i < TForm1::SlotCount; ++i) {
        EXPECT_EQ(form->EF[i]->text(), "перетащите сюда имя файла");
        EXPECT_EQ(form->ET[i]->text(), "6");
        EXPECT_EQ(form->ET[i]->maximum(), 60);
        EXPECT_EQ(form->SEv[i]->text(), "4");
        EXPECT_EQ(form->SEv[i]->maximum(), 8);
        EXPECT_EQ(form->ET[i]->toolTip(), "Пауза (в минутах)");
        EXPECT_EQ(form->SEv[i]->toolTip(), "Уровень громкости воспроизведения");
    }
    EXPECT_EQ(form->SB1->minimum(), 0);
    EXPECT_EQ(form->SB1->maximum(), 100);
    EXPECT_EQ(form->SB1->value(), 0);
    EXPECT_EQ(form->Gauge1->progress(), 0);
    EXPECT_EQ(form->Gauge1->toolTip(), " Индикатор плеера");
    EXPECT_EQ(form->Gauge2->toolTip(), " Индикатор таймера");
    EXPECT_EQ(form->FileListBox1->toolTip(),
              "Перетащите в правую панель  или дублеклик для того что бы прослушать.");
    EXPECT_EQ(form->Button1->toolTip(), "Играть выбранный файл");
    EXPECT_EQ(form->Button3->toolTip(), "Запуск Velmora");
    EXPECT_EQ(form->Button4->toolTip(), "Перейти к следующая установке");
    EXPECT_EQ(form->Image1->toolTip(), "Открыть справочную информацию");
    EXPECT_TRUE(form->Button2->toolTip().isEmpty());
    EXPECT_TRUE(form->SB1->toolTip().isEmpty());
}

TEST_F(MainWindow, StatusAndAboutPanelsStartHidden)
{
    showAndActivate();
    EXPECT_FALSE(form->Label3->isVisible());
    EXPECT_TRUE(form->StaticText1->isVisible());
    EXPECT_TRUE(form->SEzad->isVisible());
    EXPECT_FALSE(form->Panel6->isVisible());
}

TEST_F(MainWindow, BannerCoversPlayAndTheAboutPanelLiesAboveAllElse)
{
    showAndActivate();
    EXPECT_EQ(form->childAt(form->Button1->geometry().center()), form->Image1);
    form->Panel6->show();
    const QPoint overSlots = form->Panel6->geometry().topLeft() + QPoint(200, 60);
    QWidget *top = form->childAt(overSlots);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == static_cast<QWidget *>(form->Panel6) || form->Panel6->isAncestorOf(top));
    EXPECT_EQ(form->Image1->pixmap().size(), QSize(486, 60));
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
    EXPECT_EQ(QApplication::focusWidget(), form->DriveComboBox1);
    QList<QWidget *> expected = {form->DriveComboBox1, form->DirectoryListBox1, form->FileListBox1,
                                 form->Button1, form->Button2, form->Button3, form->Button4};
    for (int i = 0; i < TForm1::SlotCount; ++i)
        expected << form->EF[i] << form->ET[i]->edit() << form->SEv[i]->edit();
    expected << form->SB1 << form->SEzad->edit() << form->CheckBox1 << form->CheckBox2 << form->DriveComboBox1;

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
    form->SEzad->hide();
    form->SB1->setFocus();
    QTest::keyClick(form->SB1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->CheckBox1);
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
        {form->FileListBox1, 13, false, false}, {form->Button1, 13, true, false},
        {form->Label3, 21, false, false},       {form->StaticText1, 16, false, false},
        {form->Label1, 16, true, false},        {form->EF[0], 13, false, false},
        {form->SEv[0], 11, false, false},       {form->Lgvp, 15, true, true},
        {form->Label4, 15, true, true},         {form->Label7, 16, true, false},
        {form->Label10, 13, false, true},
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
        {"Button2", form->Button2, button(form->Button2)},
        {"Button3", form->Button3, button(form->Button3)},
        {"Button4", form->Button4, button(form->Button4)},
        {"SB1", form->SB1, std::move(scrollBar)},
        {"ET1's up arrow", form->ET[0]->upButton(), arrow(form->ET[0]->upButton())},
        {"SEv6's down arrow", form->SEv[5]->downButton(), arrow(form->SEv[5]->downButton())},
        {"SEzad's up arrow", form->SEzad->upButton(), arrow(form->SEzad->upButton())},
        {"CheckBox1, only an indicator", form->CheckBox1, checkBox(form->CheckBox1)},
        {"CheckBox2", form->CheckBox2, checkBox(form->CheckBox2)},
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
    form->CheckBox1->click();
    EXPECT_EQ(form->Lgvp->text(), "НЕ выключать звук в паузах");
    form->CheckBox1->click();
    EXPECT_EQ(form->Lgvp->text(), "Выключать звук в паузах");
    form->CheckBox2->click();
    EXPECT_EQ(form->Label4->text(), "Индикация выключена");
    form->CheckBox2->click();
    EXPECT_EQ(form->Label4->text(), "Индикация включена");
    EXPECT_EQ(form->Lgvp->width(), form->Lgvp->sizeHint().width());
}

} // namespace
