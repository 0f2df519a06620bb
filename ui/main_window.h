#pragma once

#include "platform/services.h"
#include "playback/run.h"
#include "playback/run_inputs.h"

#include <QWidget>
#include <array>
#include <functional>

class AnchorLayout;
class DragTracker;
class FileBrowser;
class Gauge;
class Panel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class SpinField;

// The program's only window. Its controls hold all user data: the six slots,
// the start delay and the two option boxes, which the run reads through
// RunInputs. Handler bodies live in files named by their concern; the rules
// they ask and the run they drive live below, in app/ and playback/.
class MainWindow : public QWidget, private RunInputs {
    Q_OBJECT
public:
    static constexpr int SlotCount = 6;

    explicit MainWindow(Services services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Program-wide state.
    QString startDir;
    QString adjustedFieldName; // the spin field the adjuster moves, by name

    // Controls, in the order they are stacked (later ones lie above).
    QComboBox *driveBox;
    QListWidget *folderList;
    QListWidget *fileList;
    QPushButton *playButton;
    Panel *statusPanel;
    QLabel *runStatusLabel;
    QLabel *startAfterLabel;
    SpinField *startDelayField;
    Panel *pauseCountdownPanel;
    QLabel *pauseCountdownLabel;
    QPushButton *stopButton;
    QPushButton *startButton;
    std::array<QLineEdit *, SlotCount> slotFileFields;
    QPushButton *nextButton;
    std::array<SpinField *, SlotCount> slotLevelFields;
    QScrollBar *valueAdjuster;
    std::array<SpinField *, SlotCount> slotPauseFields;
    Panel *gaugePanel;
    Gauge *playGauge;
    Gauge *countdownGauge;
    Panel *optionsPanel;
    QLabel *muteOptionLabel;
    QLabel *delayDisplayLabel;
    QCheckBox *muteInPausesBox;
    QCheckBox *hideDelayBox;
    Panel *bannerPanel;
    QLabel *banner;
    Panel *aboutPanel;
    QLabel *aboutTitleLabel;
    QLabel *aboutAuthorsLabel;
    QLabel *aboutRightsLabel;
    Panel *aboutLinksPanel;
    QLabel *webAddressLabel;
    QLabel *mailAddressLabel;
    FileBrowser *fileBrowser;

    // The run the buttons drive; a caller other than the window (a test,
    // the session bus) drives it the same way.
    Run &run() { return m_run; }

    // Handlers.
    void activate();
    void runCloseSteps();
    // The desktop ends the program (log-out, shutdown, a signal): the close
    // steps run unless a close has already run them, and cannot be refused.
    void endSession();
    // The session manager asks for the set-up to be kept: before a log-out
    // the user may still cancel, or for a plain "save session". It is saved
    // and the program runs on; no box may keep the desktop waiting.
    void saveSession();
    void loadSettings();
    void saveSettings();
    void muteOptionToggled();
    void delayDisplayOptionToggled();
    void nextClicked();
    void rotateSlots();
    // Run control.
    void startClicked();
    void stopClicked();
    // Playing a file.
    void playClicked();
    void slotFileDoubleClicked(QLineEdit *field);
    void slotFilePressed(QLineEdit *sender, const QPoint &globalPos);
    bool acceptsDropFrom(const QObject *source) const;
    void dropOnSlotFile(QLineEdit *sender, QObject *source);
    void pauseFieldReleased(SpinField *sender);
    void levelFieldReleased(SpinField *sender);
    void adjusterMoved();
    void bannerClicked();
    void bannerReleased();
    void pointerOverBanner();
    void pointerOverWindow();
    void webAddressClicked();
    void mailAddressClicked();

signals:
    // Activation is over: the set-up is loaded, or why not has been shown.
    void activated();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildSlotRows(AnchorLayout &window);
    // A column of six spin fields, one a slot row.
    struct SpinColumn {
        const char *stem;
        int maximum;
        int value;
        QString hint;
        int left;
        int width;
    };
    std::array<SpinField *, SlotCount> makeSpinColumn(AnchorLayout &window, const SpinColumn &column);
    void setTabOrder();
    void connectDragAndDrop();
    void connectValueAdjuster();
    void connectHelpBanner();
    // The window shows what the run reports.
    void connectRun();
    QStringList slotFiles() const override;
    QString firstFile() const override;
    Pause firstPause() const override;
    int firstLevel() const override;
    qint64 startDelayHours() const override;
    bool muteInPauses() const override;
    bool delayDisplayHidden() const override;
    void attachAdjuster(SpinField *field, int largeStep, const QString &hint);
    // Runs a handler at its edge: a platform failure shows the error box.
    void handle(void (MainWindow::*handler)());
    void handle(const std::function<void()> &handler);

    Services m_services;
    bool m_activated = false;
    bool m_closed = false;
    DragTracker *m_drag = nullptr;
    Run m_run;
};

// Labels size themselves to their text, keeping their left and top edges.
void setLabelText(QLabel *label, const QString &text);
