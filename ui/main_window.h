// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ring_setup.h"

#include <QWidget>
#include <array>
#include <functional>

class AnchorLayout;
class DesktopOpener;
class DragTracker;
class FileBrowser;
class Gauge;
class Messages;
class Panel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class Run;
class SpinField;

// The program's only window, a view of the ring's set-up: its fields show the
// set-up and every edit goes straight into it; its buttons drive the run and
// its labels and gauges show what the run reports. Handler bodies live in
// files named by their concern; the set-up, the run and the rules they keep
// live below, in app/ and playback/.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(Messages &messages, DesktopOpener &desktop, RingSetup &setup, Run &run, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The desktop ends the program (log-out, shutdown, a signal): the close
    // steps run unless a close has already run them, and cannot be refused.
    void endSession();
    // The session manager asks for the set-up to be kept: before a log-out
    // the user may still cancel, or for a plain "save session". It is saved
    // and the program runs on; no box may keep the desktop waiting.
    void saveSession();

signals:
    // Activation is over: the set-up is loaded, or why not has been shown.
    void activated();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static constexpr int slotCount = RingSetup::slotCount;

    void buildControls();
    void buildSlotRows(AnchorLayout &window);
    // A column of six spin fields, one a slot row.
    struct SpinColumn {
        const char *stem;
        int maximum;
        QString hint;
        int left;
        int width;
    };
    std::array<SpinField *, slotCount> makeSpinColumn(AnchorLayout &window, const SpinColumn &column);
    void setTabOrder();
    void nameControlsForScreenReaders();
    void connectDragAndDrop();
    void connectValueAdjuster();
    void connectHelpBanner();
    // The fields show the set-up and write every edit into it.
    void connectSetup();
    // The window shows what the run reports.
    void connectRun();
    void attachAdjuster(SpinField *field, int largeStep, const QString &hint);
    // Runs a handler at its edge: a platform failure shows the error box.
    void handle(void (MainWindow::*handler)());
    void handle(const std::function<void()> &handler);

    // Handlers.
    void activate();
    void runCloseSteps();
    void loadSettings();
    void saveSettings();
    void muteOptionToggled();
    void delayDisplayOptionToggled();
    void startClicked();
    void stopClicked();
    void nextClicked();
    void playClicked();
    void slotFileDoubleClicked(QLineEdit *field);
    void slotFilePressed(QLineEdit *sender, const QPoint &globalPos);
    bool acceptsDropFrom(const QObject *source) const;
    void dropOnSlot(int slot, QObject *source);
    void pauseFieldReleased(SpinField *sender);
    void levelFieldReleased(SpinField *sender);
    void adjusterMoved();
    void bannerClicked();
    void bannerReleased();
    void pointerOverBanner();
    void pointerOverWindow();
    void webAddressClicked();
    void mailAddressClicked();
    // The window's own menu: the output and ducking.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showSoundChoice();
    void saveSoundChoice(bool kept);

    Messages &m_messages;
    DesktopOpener &m_desktop;
    RingSetup &m_setup;
    Run &m_run;
    // Fixed when the window is first shown; the file browser moves the
    // working directory.
    QString m_startDir;
    bool m_activated = false;
    bool m_closed = false;
    // The settings file did not load; the next save keeps it first.
    bool m_settingsUnread = false;
    // Set while an edit of a field is written into the set-up, whose echo
    // must not write the field over again.
    bool m_writingSetup = false;
    DragTracker *m_drag = nullptr;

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
    std::array<QLineEdit *, slotCount> slotFileFields;
    QPushButton *nextButton;
    std::array<SpinField *, slotCount> slotLevelFields;
    QScrollBar *valueAdjuster;
    std::array<SpinField *, slotCount> slotPauseFields;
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
};

// Labels size themselves to their text, keeping their left and top edges.
void setLabelText(QLabel *label, const QString &text);
