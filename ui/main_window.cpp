// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "platform/handler_edge.h"
#include "resources/texts.h"
#include "ui/accessible_interfaces.h"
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
    // Rows are 23 pixels apart and 22 high, which leaves one pixel between them: slot 0 starts at
    // 123, slot 1 at 146.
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
    // Taken from the Active group, so the result does not depend on whether a window is active at
    // the time.
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

// Linux desktops do not hand applications their title-bar colour; a darker
// shade of the selection colour keeps the bars apart from the panels.
QColor activeCaption()
{
    // A factor of 140 divides the brightness by 1.4: an HSV value of 210 becomes 150.
    return highlight().darker(140);
}

// Edits and lists take their ground from Base, push buttons from Button, plain widgets and labels
// from Window, so all three are set, with their text roles. Setting a role without a group covers
// the active, inactive and disabled states alike.
void colourise(QWidget *widget, const QColor &ground, const QColor &text)
{
    QPalette pal = widget->palette();
    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        pal.setColor(role, ground);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        pal.setColor(role, text);
    widget->setPalette(pal);
    // A label does not paint a ground of its own by default; without this its parent's colour
    // would show through.
    widget->setAutoFillBackground(true);
}

// The window's and the panels' colours reach every control on them through
// the palette; a control the design leaves uncoloured holds the desktop's
// own in every role, so it looks as on any other window of the desktop.
void keepDesktopLook(QWidget *widget)
{
    // The application's default for this widget class, not widget->palette(), which already holds
    // the colours inherited from the window.
    QPalette pal = QApplication::palette(widget);
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            // Writing back the same brush is not idle: it marks the role as set on this palette,
            // and Qt lets a parent's palette fill in only the roles that are not marked.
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
    // Starts from the widget's present palette and leaves its ground alone. Call it after
    // keepDesktopLook(), which replaces the palette as a whole and would undo the colour.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    widget->setPalette(pal);
}

// The parent is passed as the last constructor argument, after the others: make<QScrollBar>(name,
// this, Qt::Vertical) calls QScrollBar(Qt::Vertical, this). The parent then owns the widget, so
// nothing here deletes it.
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

// Turns a zero-based index into a one-based name: "slotFileField" with 0 gives "slotFileField1".
QString numbered(const char *stem, int index)
{
    return QString::fromLatin1(stem) + QString::number(index + 1);
}

} // namespace

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    // The width comes from the size hint, which depends on the font and the new text, so both must
    // be set before this. Left edge, top and height stay.
    label->resize(label->sizeHint().width(), label->height());
}

MainWindow::MainWindow(Messages &messages, DesktopOpener &desktop, RingSetup &setup, Run &run, QWidget *parent)
    : QWidget(parent), m_messages(messages), m_desktop(desktop), m_setup(setup), m_run(run)
{
    useAccessibleInterfaces();
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(texts::windowCaption());
    setWindowIcon(QPixmap(QStringLiteral(":/pictures/icon.png")));
    setFont(sansSerif(11));
    colourise(this, blue, Qt::black);
    resize(designedWidth, designedHeight);
    setMinimumWidth(designedWidth);
    // With the height fixed and only a minimum set for the width, the window can grow sideways
    // only, which is the one direction the anchors deal with.
    setFixedHeight(designedHeight);
    // There may be no screen, and then the window system chooses the place. The available area
    // leaves out desktop bars: in 1920 x 1040 at the origin, the window goes to x 644, y 336.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Must come first: the steps after it use the control pointers it fills in.
    // connectDragAndDrop() also looks up every line edit in the window to turn off text drops, so
    // an edit created later would still accept them.
    buildControls();
    setTabOrder();
    nameControlsForScreenReaders();
    connectDragAndDrop();
    connectValueAdjuster();
    connectHelpBanner();
    connectSetup();
    connectRun();
    connect(&m_setup, &RingSetup::soundChoiceChanged, this, [this](bool kept) {
        showSoundChoice();
        saveSoundChoice(kept);
    });
    // Labels fit their text from the start, as they were designed to.
    for (QLabel *label : {pauseCountdownLabel, muteOptionLabel, delayDisplayLabel})
        setLabelText(label, label->text());
    driveBox->setFocus();
}

MainWindow::~MainWindow() = default;

// Siblings stack in the order they are created, so moving a block here can change which control
// covers another. Rectangles are relative to the direct parent, and each AnchorLayout is given the
// designed width of its own container.
void MainWindow::buildControls()
{
    auto *window = new AnchorLayout(this, designedWidth);
    const QFont listFont = arial(13, {.fixedPitch = true});

    driveBox = make<QComboBox>("driveBox", this);
    folderList = make<QListWidget>("folderList", this);
    fileList = make<QListWidget>("fileList", this);
    // The casts give the braced list a single element type; the loop could not deduce one from a
    // mix of pointer types.
    for (QWidget *w : {static_cast<QWidget *>(driveBox), static_cast<QWidget *>(folderList),
                       static_cast<QWidget *>(fileList)}) {
        colourise(w, navy, yellow);
        w->setFont(listFont);
        w->setCursor(Qt::PointingHandCursor);
    }
    window->place(driveBox, {6, 5, 250, 22});
    window->place(folderList, {6, 30, 250, 61});
    window->place(fileList, {6, 96, 250, 165});
    fileList->setToolTip(texts::fileListHint());
    fileBrowser = new FileBrowser(driveBox, folderList, fileList, m_messages);
    fileBrowser->setObjectName(QStringLiteral("fileBrowser"));
    // enterFolder() throws when the working directory cannot be entered, hence runHandler. The
    // drives are listed by then, while the folder and file lists are still empty.
    runHandler(m_messages, [this] { fileBrowser->showWorkingDirectory(); });

    playButton = make<QPushButton>("playButton", this, texts::play());
    playButton->setFont(arial(13, {.bold = true, .fixedPitch = true}));
    keepDesktopLook(playButton);
    setTextColour(playButton, yellow);
    playButton->setCursor(Qt::PointingHandCursor);
    playButton->setToolTip(texts::playHint());
    window->place(playButton, {315, 24, 250, 20});
    connect(playButton, &QPushButton::clicked, this, [this] { handle(&MainWindow::playClicked); });
    connect(fileList, &QListWidget::itemDoubleClicked, this, [this] { handle(&MainWindow::playClicked); });

    statusPanel = make<Panel>("statusPanel", this, Panel::Border::Bevelled, highlight());
    window->place(statusPanel, {260, 63, 366, 29}, Anchor::Stretch);
    auto *status = new AnchorLayout(statusPanel, 366);
    runStatusLabel = makeLabel("runStatusLabel", statusPanel, texts::programRunning(), sansSerif(21), red);
    runStatusLabel->setAlignment(Qt::AlignCenter);
    // Takes up the same part of the panel as the start delay label and field below, so it starts
    // hidden.
    runStatusLabel->hide();
    status->place(runStatusLabel, {2, 2, 324, 23});
    startAfterLabel = makeLabel("startAfterLabel", statusPanel, texts::startAfter(), sansSerif(16), yellow);
    colourise(startAfterLabel, navy, yellow);
    status->place(startAfterLabel, {84, 3, 232, 24});
    startDelayField = make<SpinField>("startDelayField", statusPanel, RingSetup::maxStartDelayHours, 0, 1);
    startDelayField->setFont(sansSerif(11));
    colouriseSpinField(startDelayField, blue);
    // Lies inside the label's rectangle, which spans x 84 to 316, and stays visible because it is
    // created after the label.
    status->place(startDelayField, {222, 5, 40, 22});

    pauseCountdownPanel = make<Panel>("pauseCountdownPanel", this, Panel::Border::Single, highlight());
    window->place(pauseCountdownPanel, {532, 96, 72, 22}, Anchor::Stretch);
    pauseCountdownLabel = makeLabel("pauseCountdownLabel", pauseCountdownPanel, texts::timer(), arial(16, {.bold = true}), red);
    pauseCountdownLabel->setAlignment(Qt::AlignCenter);
    // Only the position and height last: the constructor ends by fitting this label's width to its
    // text.
    pauseCountdownLabel->setGeometry(5, 0, 43, 19);

    stopButton = make<QPushButton>("stopButton", this, texts::stop());
    keepDesktopLook(stopButton);
    window->place(stopButton, {352, 97, 86, 21});
    connect(stopButton, &QPushButton::clicked, this, [this] { handle(&MainWindow::stopClicked); });
    startButton = make<QPushButton>("startButton", this, texts::start());
    keepDesktopLook(startButton);
    startButton->setToolTip(texts::startHint());
    window->place(startButton, {261, 97, 86, 21});
    connect(startButton, &QPushButton::clicked, this, [this] { handle(&MainWindow::startClicked); });

    buildSlotRows(*window);

    gaugePanel = make<Panel>("gaugePanel", this, Panel::Border::Bevelled, highlight());
    window->place(gaugePanel, {4, 266, 621, 52}, Anchor::Stretch);
    // The width must match the panel's designed width above, as right-hand distances are measured
    // from it. A gauge ends at 9 + 603 = 612, 9 short of 621. In a window 700 wide the panel grows
    // by 68 to 689 and the gauge to 671, with the same 9 pixels left on both sides.
    auto *gauges = new AnchorLayout(gaugePanel, 621);
    playGauge = make<Gauge>("playGauge", gaugePanel, red, activeCaption());
    playGauge->setToolTip(texts::playerGaugeHint());
    gauges->place(playGauge, {9, 9, 603, 13}, Anchor::Stretch);
    countdownGauge = make<Gauge>("countdownGauge", gaugePanel, lime, activeCaption());
    countdownGauge->setToolTip(texts::timerGaugeHint());
    gauges->place(countdownGauge, {9, 30, 603, 13}, Anchor::Stretch);

    optionsPanel = make<Panel>("optionsPanel", this, Panel::Border::Bevelled, highlight());
    window->place(optionsPanel, {3, 323, 622, 37}, Anchor::Stretch);
    auto *options = new AnchorLayout(optionsPanel, 622);
    const QFont optionFont = arial(15, {.bold = true, .underline = true});
    muteOptionLabel = makeLabel("muteOptionLabel", optionsPanel, texts::muteInPausesDesigned(), optionFont, teal);
    // The two labels and two boxes of this panel all follow the right edge, so they move together
    // and each box stays beside its label.
    options->place(muteOptionLabel, {56, 8, 343, 18}, Anchor::FollowRight);
    delayDisplayLabel = makeLabel("delayDisplayLabel", optionsPanel, texts::displayOn(), optionFont, teal);
    options->place(delayDisplayLabel, {442, 9, 161, 18}, Anchor::FollowRight);
    muteInPausesBox = make<QCheckBox>("muteInPausesBox", optionsPanel);
    muteInPausesBox->setFont(designFont(FontFamily::SansSerif, 16, {.bold = true, .underline = true}));
    keepDesktopLook(muteInPausesBox);
    setTextColour(muteInPausesBox, red);
    muteInPausesBox->setCursor(Qt::PointingHandCursor);
    muteInPausesBox->setToolTip(texts::muteBoxHint());
    options->place(muteInPausesBox, {31, 11, 21, 17}, Anchor::FollowRight);
    hideDelayBox = make<QCheckBox>("hideDelayBox", optionsPanel, texts::checkBoxIn());
    keepDesktopLook(hideDelayBox);
    hideDelayBox->setCursor(Qt::PointingHandCursor);
    options->place(hideDelayBox, {418, 11, 17, 17}, Anchor::FollowRight);
    // clicked comes from the user's action; unlike toggled, it is not emitted when code calls
    // setChecked(), so setting a box from code does not run the handler.
    connect(muteInPausesBox, &QCheckBox::clicked, this, [this] { handle(&MainWindow::muteOptionToggled); });
    connect(hideDelayBox, &QCheckBox::clicked, this, [this] { handle(&MainWindow::delayDisplayOptionToggled); });

    // The banner panel comes after "Play" and so covers it.
    bannerPanel = make<Panel>("bannerPanel", this, Panel::Border::Single, blue);
    window->place(bannerPanel, {260, 5, 366, 55}, Anchor::Stretch);
    banner = make<QLabel>("banner", bannerPanel);
    banner->setPixmap(QPixmap(QStringLiteral(":/pictures/banner.png")));
    // The label widens with the window, and the picture is stretched to fill it.
    banner->setScaledContents(true);
    banner->setCursor(Qt::PointingHandCursor);
    banner->setToolTip(texts::bannerHint());
    (new AnchorLayout(bannerPanel, 366))->place(banner, {1, 1, 364, 53}, Anchor::Stretch);

    // The about panel lies above everything else while it is shown.
    aboutPanel = make<Panel>("aboutPanel", this, Panel::Border::Bevelled, QApplication::palette().color(QPalette::Window));
    window->place(aboutPanel, {123, 100, 440, 139});
    // Qt shows children along with their parent unless they were hidden explicitly.
    aboutPanel->hide();
    aboutTitleLabel = makeLabel("aboutTitleLabel", aboutPanel, texts::aboutTitle(), sansSerif(16, {.bold = true}));
    // Plain geometry is enough inside this panel: it is placed with the default anchor, so its
    // size does not change with the window.
    aboutTitleLabel->setGeometry(36, 11, 169, 20);
    aboutAuthorsLabel = makeLabel("aboutAuthorsLabel", aboutPanel, texts::aboutAuthors(), sansSerif(11));
    aboutAuthorsLabel->setGeometry(34, 44, 335, 13);
    aboutRightsLabel = makeLabel("aboutRightsLabel", aboutPanel, texts::aboutRights(), sansSerif(11));
    aboutRightsLabel->setGeometry(35, 64, 146, 13);
    aboutLinksPanel = make<Panel>("aboutLinksPanel", aboutPanel, Panel::Border::Bevelled, QApplication::palette().color(QPalette::Window));
    aboutLinksPanel->setGeometry(15, 99, 409, 28);
    const QFont linkFont = sansSerif(13, {.underline = true});
    webAddressLabel = makeLabel("webAddressLabel", aboutLinksPanel, texts::aboutWeb(), linkFont, blue);
    webAddressLabel->setGeometry(26, 7, 192, 16);
    mailAddressLabel = makeLabel("mailAddressLabel", aboutLinksPanel, texts::aboutMail(), linkFont, blue);
    mailAddressLabel->setGeometry(248, 7, 137, 16);
}

// Builds the rows column by column: names, then levels, the scroll bar and pauses. Keyboard order
// does not follow from this, since setTabOrder() chains the fields row by row.
void MainWindow::buildSlotRows(AnchorLayout &window)
{
    nextButton = make<QPushButton>("nextButton", this, texts::next());
    keepDesktopLook(nextButton);
    nextButton->setToolTip(texts::nextHint());
    connect(nextButton, &QPushButton::clicked, this, [this] { handle(&MainWindow::nextClicked); });

    const QFont nameFont = arial(13);
    for (int i = 0; i < slotCount; ++i) {
        // Kept as a NameField because the array's QLineEdit pointers do not offer doubleClicked.
        // connectDragAndDrop() casts the array's entries back to NameField, so each entry must
        // really be one.
        auto *name = new NameField(texts::placeholder(), this);
        slotFileFields[i] = name;
        slotFileFields[i]->setObjectName(numbered("slotFileField", i));
        slotFileFields[i]->setFont(nameFont);
        colourise(slotFileFields[i], navy, yellow);
        // The first name ends at 531 and the others at 532, all short of the pause column at 533.
        window.place(slotFileFields[i], {261, slotRowTop(i), i == 0 ? 270 : 271, slotRowHeight}, Anchor::Stretch);
        // Both lambdas copy the pointer: they run long after this loop variable is gone.
        connect(name, &NameField::doubleClicked, this, [this, name] { handle([this, name] { slotFileDoubleClicked(name); }); });
    }
    window.place(nextButton, {443, 97, 86, 21});
    // The right-hand columns sit side by side without overlap: pauses 533 to 571, levels 572 to
    // 605, the scroll bar from 609. All follow the right edge while the names stretch, so the gaps
    // stay the same at any width.
    slotLevelFields = makeSpinColumn(window, {"slotLevelField", RingSetup::maxLevel, texts::levelHint(), 572, 33});
    valueAdjuster = make<QScrollBar>("valueAdjuster", this, Qt::Vertical);
    keepDesktopLook(valueAdjuster);
    valueAdjuster->setRange(0, 100);
    valueAdjuster->setSingleStep(1);
    valueAdjuster->setPageStep(1);
    // A scroll bar takes no keyboard focus by default; without this its place in the tab order
    // would have no effect.
    valueAdjuster->setFocusPolicy(Qt::StrongFocus);
    window.place(valueAdjuster, {609, 96, 16, 163}, Anchor::FollowRight);
    slotPauseFields = makeSpinColumn(window, {"slotPauseField", RingSetup::maxPauseMinutes, texts::pauseHint(), 533, 38});
}

// Makes one field per slot and places it with the same slotRowTop() and height as the names, which
// keeps each row aligned. The caller supplies what differs between columns: name stem, maximum,
// hint, left edge and width.
std::array<SpinField *, MainWindow::slotCount> MainWindow::makeSpinColumn(AnchorLayout &window, const SpinColumn &column)
{
    std::array<SpinField *, slotCount> fields;
    for (int i = 0; i < slotCount; ++i) {
        fields[i] = new SpinField(column.maximum, 0, 2, this);
        fields[i]->setObjectName(numbered(column.stem, i));
        fields[i]->setFont(sansSerif(11));
        colouriseSpinField(fields[i], navy);
        fields[i]->setToolTip(column.hint);
        window.place(fields[i], {column.left, slotRowTop(i), column.width, slotRowHeight}, AnchorLayout::Anchor::FollowRight);
    }
    return fields;
}

// This member hides QWidget's static function of the same name, so the calls below have to be
// qualified.
void MainWindow::setTabOrder()
{
    QList<QWidget *> order = {driveBox, folderList, fileList, playButton, stopButton, startButton, nextButton};
    for (int i = 0; i < slotCount; ++i)
        order << slotFileFields[i] << slotPauseFields[i] << slotLevelFields[i];
    order << valueAdjuster << startDelayField << muteInPausesBox << hideDelayBox;
    // Each call puts the second widget right after the first, so the pairs are linked from front
    // to back; another order could break links already made.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Button handlers connected here pass through one of the two overloads and so run under runHandler
// with the window's Messages. Qt does not support exceptions leaving a slot.
void MainWindow::handle(void (MainWindow::*handler)())
{
    runHandler(m_messages, [&] { (this->*handler)(); });
}

// For handlers that need arguments, which the caller binds in a lambda, as with
// slotFileDoubleClicked(name).
void MainWindow::handle(const std::function<void()> &handler)
{
    runHandler(m_messages, handler);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Activation happens once, when the window is first shown, whether or
    // not a window manager hands it the focus. Queued, so that a box it shows
    // stands over a painted window.
    if (!m_activated) {
        // Set before the call is queued, so a second show event arriving before the timer fires
        // does not queue another activation.
        m_activated = true;
        // With this as the context object, the queued call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            handle(&MainWindow::activate);
            emit activated();
        });
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Becomes true only after runCloseSteps() has returned normally. If it throws, the flag stays
    // false, and ignoring the event keeps the window open.
    bool closed = false;
    runHandler(m_messages, [&] {
        runCloseSteps();
        closed = true;
    });
    if (closed)
        event->accept();
    else
        event->ignore();
}

void MainWindow::muteOptionToggled()
{
    // The box has already changed state when clicked arrives, so isChecked() gives the new choice.
    // setLabelText() refits the width, since the two texts can differ in length.
    setLabelText(muteOptionLabel, muteInPausesBox->isChecked() ? texts::muteInPauses() : texts::keepSoundInPauses());
}

void MainWindow::delayDisplayOptionToggled()
{
    // The box means "hide", so the sense is reversed: checked shows the "off" text, unchecked the
    // "on" text.
    setLabelText(delayDisplayLabel, hideDelayBox->isChecked() ? texts::displayOff() : texts::displayOn());
}
