#include "ui/main_window.h"

#include "platform/handler_edge.h"
#include "resources/texts.h"
#include "ui/accessible_names.h"
#include "ui/anchor_layout.h"
#include "ui/design_font.h"
#include "ui/file_browser.h"
#include "ui/gauge.h"
#include "ui/name_field.h"
#include "ui/panel.h"
#include "ui/spin_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

using Anchor = AnchorLayout::Anchor;

// The client area the window was designed for; the height never changes.
constexpr int designedWidth = 632;
constexpr int designedHeight = 368;

// A slot's name, pause and volume fields stand side by side in one row.
constexpr int slotRowHeight = 22;
constexpr int slotRowTop(int slot)
{
    return 123 + 23 * slot;
}

const QColor blue(0, 0, 255);
const QColor navy(0, 0, 128);
const QColor yellow(255, 255, 0);
const QColor red(255, 0, 0);
const QColor lime(0, 255, 0);
const QColor teal(0, 128, 128);

QColor highlight()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

// Linux desktops do not hand applications their title-bar colour; a darker
// shade of the selection colour keeps the bars apart from the panels.
QColor activeCaption()
{
    return highlight().darker(140);
}

void colourise(QWidget *widget, const QColor &ground, const QColor &text)
{
    QPalette pal = widget->palette();
    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        pal.setColor(role, ground);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        pal.setColor(role, text);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

// The window's and the panels' colours reach every control on them through
// the palette; a control the design leaves uncoloured holds the desktop's
// own in every role, so it looks as on any other window of the desktop.
void keepDesktopLook(QWidget *widget)
{
    QPalette pal = QApplication::palette(widget);
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            pal.setBrush(g, r, pal.brush(g, r));
        }
    }
    widget->setPalette(pal);
}

// Only the text box takes the field's colours; the arrows keep the desktop's.
void colouriseSpinField(SpinField *field, const QColor &ground)
{
    colourise(field->edit(), ground, yellow);
    keepDesktopLook(field->upButton());
    keepDesktopLook(field->downButton());
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    widget->setPalette(pal);
}

template <typename W, typename... Args>
W *make(const char *name, QWidget *parent, Args &&...args)
{
    W *widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *makeLabel(const char *name, QWidget *parent, const QString &text, const QFont &font,
                  const QColor &colour = Qt::black)
{
    auto *label = make<QLabel>(name, parent, text);
    label->setFont(font);
    setTextColour(label, colour);
    return label;
}

QFont arial(int pixels, FontStyle style = {})
{
    return designFont(FontFamily::Arial, pixels, style);
}

QFont sansSerif(int pixels, FontStyle style = {})
{
    return designFont(FontFamily::SansSerif, pixels, style);
}

QString numbered(const char *stem, int index)
{
    return QString::fromLatin1(stem) + QString::number(index + 1);
}

} // namespace

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->resize(label->sizeHint().width(), label->height());
}

TForm1::TForm1(Services services, QWidget *parent)
    : QWidget(parent),
      m_services(services),
      m_run(*this, services.timers, services.media, services.volume, services.sleep)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::windowCaption());
    setWindowIcon(QPixmap(QStringLiteral(":/pictures/velmora.png")));
    setFont(sansSerif(11));
    colourise(this, blue, Qt::black);
    resize(designedWidth, designedHeight);
    setMinimumWidth(designedWidth);
    setFixedHeight(designedHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    buildControls();
    setTabOrder();
    nameForAssistiveTechnology(*this);
    connectDragAndDrop();
    connectValueAdjuster();
    connectHelpBanner();
    connectRun();
    // Labels fit their text from the start, as they were designed to.
    for (QLabel *label : {Label1, Lgvp, Label4})
        setLabelText(label, label->text());
    DriveComboBox1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    auto *window = new AnchorLayout(this, designedWidth);
    const QFont listFont = arial(13, {.fixedPitch = true});

    DriveComboBox1 = make<QComboBox>("DriveComboBox1", this);
    DirectoryListBox1 = make<QListWidget>("DirectoryListBox1", this);
    FileListBox1 = make<QListWidget>("FileListBox1", this);
    for (QWidget *w : {static_cast<QWidget *>(DriveComboBox1), static_cast<QWidget *>(DirectoryListBox1),
                       static_cast<QWidget *>(FileListBox1)}) {
        colourise(w, navy, yellow);
        w->setFont(listFont);
        w->setCursor(Qt::PointingHandCursor);
    }
    window->place(DriveComboBox1, {6, 5, 250, 22});
    window->place(DirectoryListBox1, {6, 30, 250, 61});
    window->place(FileListBox1, {6, 96, 250, 165});
    FileListBox1->setToolTip(texts::fileListHint());
    FileBrowser1 = new FileBrowser(DriveComboBox1, DirectoryListBox1, FileListBox1, m_services.messages);
    runHandler(m_services.messages, [this] { FileBrowser1->showWorkingDirectory(); });

    Button1 = make<QPushButton>("Button1", this, texts::play());
    Button1->setFont(arial(13, {.bold = true, .fixedPitch = true}));
    keepDesktopLook(Button1);
    setTextColour(Button1, yellow);
    Button1->setCursor(Qt::PointingHandCursor);
    Button1->setToolTip(texts::playHint());
    window->place(Button1, {315, 24, 250, 20});
    connect(Button1, &QPushButton::clicked, this, [this] { handle(&TForm1::Button1Click); });
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { handle(&TForm1::Button1Click); });

    Panel1 = make<Panel>("Panel1", this, Panel::Border::Bevelled, highlight());
    window->place(Panel1, {260, 63, 366, 29}, Anchor::Stretch);
    auto *status = new AnchorLayout(Panel1, 366);
    Label3 = makeLabel("Label3", Panel1, texts::programRunning(), sansSerif(21), red);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->hide();
    status->place(Label3, {2, 2, 324, 23});
    StaticText1 = makeLabel("StaticText1", Panel1, texts::startAfter(), sansSerif(16), yellow);
    colourise(StaticText1, navy, yellow);
    status->place(StaticText1, {84, 3, 232, 24});
    SEzad = make<SpinField>("SEzad", Panel1, 24, 0, 1);
    SEzad->setFont(sansSerif(11));
    colouriseSpinField(SEzad, blue);
    status->place(SEzad, {222, 5, 40, 22});

    Panel2 = make<Panel>("Panel2", this, Panel::Border::Single, highlight());
    window->place(Panel2, {532, 96, 72, 22}, Anchor::Stretch);
    Label1 = makeLabel("Label1", Panel2, texts::timer(), arial(16, {.bold = true}), red);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(5, 0, 43, 19);

    Button2 = make<QPushButton>("Button2", this, texts::stop());
    keepDesktopLook(Button2);
    window->place(Button2, {352, 97, 86, 21});
    connect(Button2, &QPushButton::clicked, this, [this] { handle(&TForm1::Button2Click); });
    Button3 = make<QPushButton>("Button3", this, texts::start());
    keepDesktopLook(Button3);
    Button3->setToolTip(texts::startHint());
    window->place(Button3, {261, 97, 86, 21});
    connect(Button3, &QPushButton::clicked, this, [this] { handle(&TForm1::Button3Click); });

    buildSlotRows(*window);

    Panel3 = make<Panel>("Panel3", this, Panel::Border::Bevelled, highlight());
    window->place(Panel3, {4, 266, 621, 52}, Anchor::Stretch);
    auto *gauges = new AnchorLayout(Panel3, 621);
    Gauge1 = make<Gauge>("Gauge1", Panel3, red, activeCaption());
    Gauge1->setToolTip(texts::playerGaugeHint());
    gauges->place(Gauge1, {9, 9, 603, 13}, Anchor::Stretch);
    Gauge2 = make<Gauge>("Gauge2", Panel3, lime, activeCaption());
    Gauge2->setToolTip(texts::timerGaugeHint());
    gauges->place(Gauge2, {9, 30, 603, 13}, Anchor::Stretch);

    Panel4 = make<Panel>("Panel4", this, Panel::Border::Bevelled, highlight());
    window->place(Panel4, {3, 323, 622, 37}, Anchor::Stretch);
    auto *options = new AnchorLayout(Panel4, 622);
    const QFont optionFont = arial(15, {.bold = true, .underline = true});
    Lgvp = makeLabel("Lgvp", Panel4, texts::muteInPausesDesigned(), optionFont, teal);
    options->place(Lgvp, {56, 8, 343, 18}, Anchor::FollowRight);
    Label4 = makeLabel("Label4", Panel4, texts::displayOn(), optionFont, teal);
    options->place(Label4, {442, 9, 161, 18}, Anchor::FollowRight);
    CheckBox1 = make<QCheckBox>("CheckBox1", Panel4);
    CheckBox1->setFont(designFont(FontFamily::SansSerif, 16, {.bold = true, .underline = true}));
    keepDesktopLook(CheckBox1);
    setTextColour(CheckBox1, red);
    CheckBox1->setChecked(true);
    CheckBox1->setCursor(Qt::PointingHandCursor);
    CheckBox1->setToolTip(texts::muteBoxHint());
    options->place(CheckBox1, {31, 11, 21, 17}, Anchor::FollowRight);
    CheckBox2 = make<QCheckBox>("CheckBox2", Panel4, texts::checkBoxIn());
    keepDesktopLook(CheckBox2);
    CheckBox2->setCursor(Qt::PointingHandCursor);
    options->place(CheckBox2, {418, 11, 17, 17}, Anchor::FollowRight);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { handle(&TForm1::CheckBox1Click); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { handle(&TForm1::CheckBox2Click); });

    // The banner panel comes after "Play" and so covers it.
    Panel5 = make<Panel>("Panel5", this, Panel::Border::Single, blue);
    window->place(Panel5, {260, 5, 366, 55}, Anchor::Stretch);
    Image1 = make<QLabel>("Image1", Panel5);
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/banner.png")));
    Image1->setScaledContents(true);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(texts::bannerHint());
    (new AnchorLayout(Panel5, 366))->place(Image1, {1, 1, 364, 53}, Anchor::Stretch);

    // The about panel lies above everything else while it is shown.
    Panel6 = make<Panel>("Panel6", this, Panel::Border::Bevelled, QApplication::palette().color(QPalette::Window));
    window->place(Panel6, {123, 100, 440, 139});
    Panel6->hide();
    Label7 = makeLabel("Label7", Panel6, texts::aboutTitle(), sansSerif(16, {.bold = true}));
    Label7->setGeometry(36, 11, 169, 20);
    Label8 = makeLabel("Label8", Panel6, texts::aboutAuthors(), sansSerif(11));
    Label8->setGeometry(34, 44, 335, 13);
    Label9 = makeLabel("Label9", Panel6, texts::aboutRights(), sansSerif(11));
    Label9->setGeometry(35, 64, 146, 13);
    Panel7 = make<Panel>("Panel7", Panel6, Panel::Border::Bevelled, QApplication::palette().color(QPalette::Window));
    Panel7->setGeometry(15, 99, 409, 28);
    const QFont linkFont = sansSerif(13, {.underline = true});
    Label10 = makeLabel("Label10", Panel7, texts::aboutWeb(), linkFont, blue);
    Label10->setGeometry(26, 7, 192, 16);
    Label2 = makeLabel("Label2", Panel7, texts::aboutMail(), linkFont, blue);
    Label2->setGeometry(248, 7, 137, 16);
}

void TForm1::buildSlotRows(AnchorLayout &window)
{
    Button4 = make<QPushButton>("Button4", this, texts::next());
    keepDesktopLook(Button4);
    Button4->setToolTip(texts::nextHint());
    connect(Button4, &QPushButton::clicked, this, [this] { handle(&TForm1::Button4Click); });

    const QFont nameFont = arial(13);
    for (int i = 0; i < SlotCount; ++i) {
        auto *name = new NameField(texts::placeholder(), this);
        EF[i] = name;
        EF[i]->setObjectName(numbered("EF", i));
        EF[i]->setFont(nameFont);
        colourise(EF[i], navy, yellow);
        window.place(EF[i], {261, slotRowTop(i), i == 0 ? 270 : 271, slotRowHeight}, Anchor::Stretch);
        connect(name, &NameField::doubleClicked, this, [this, name] { handle([this, name] { EF1DblClick(name); }); });
    }
    window.place(Button4, {443, 97, 86, 21});
    SEv = makeSpinColumn(window, {"SEv", 8, 4, texts::levelHint(), 572, 33});
    SB1 = make<QScrollBar>("SB1", this, Qt::Vertical);
    keepDesktopLook(SB1);
    SB1->setRange(0, 100);
    SB1->setSingleStep(1);
    SB1->setPageStep(1);
    SB1->setFocusPolicy(Qt::StrongFocus);
    window.place(SB1, {609, 96, 16, 163}, Anchor::FollowRight);
    ET = makeSpinColumn(window, {"ET", 60, 6, texts::pauseHint(), 533, 38});
}

std::array<SpinField *, TForm1::SlotCount> TForm1::makeSpinColumn(AnchorLayout &window, const SpinColumn &column)
{
    std::array<SpinField *, SlotCount> fields;
    for (int i = 0; i < SlotCount; ++i) {
        fields[i] = new SpinField(column.maximum, column.value, 2, this);
        fields[i]->setObjectName(numbered(column.stem, i));
        fields[i]->setFont(sansSerif(11));
        colouriseSpinField(fields[i], navy);
        fields[i]->setToolTip(column.hint);
        window.place(fields[i], {column.left, slotRowTop(i), column.width, slotRowHeight}, AnchorLayout::Anchor::FollowRight);
    }
    return fields;
}

void TForm1::setTabOrder()
{
    QList<QWidget *> order = {DriveComboBox1, DirectoryListBox1, FileListBox1, Button1, Button2, Button3, Button4};
    for (int i = 0; i < SlotCount; ++i)
        order << EF[i] << ET[i] << SEv[i];
    order << SB1 << SEzad << CheckBox1 << CheckBox2;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void TForm1::handle(void (TForm1::*handler)())
{
    runHandler(m_services.messages, [&] { (this->*handler)(); });
}

void TForm1::handle(const std::function<void()> &handler)
{
    runHandler(m_services.messages, handler);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Activation happens once, when the window is first shown, whether or
    // not a window manager hands it the focus. Queued, so that a box it shows
    // stands over a painted window.
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, [this] {
            handle(&TForm1::FormActivate);
            emit activated();
        });
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool closed = false;
    runHandler(m_services.messages, [&] {
        FormClose();
        closed = true;
    });
    if (closed)
        event->accept();
    else
        event->ignore();
}

void TForm1::CheckBox1Click()
{
    setLabelText(Lgvp, CheckBox1->isChecked() ? texts::muteInPauses() : texts::keepSoundInPauses());
}

void TForm1::CheckBox2Click()
{
    setLabelText(Label4, CheckBox2->isChecked() ? texts::displayOff() : texts::displayOn());
}
