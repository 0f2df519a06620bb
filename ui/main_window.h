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
class TForm1 : public QWidget, private RunInputs {
    Q_OBJECT
public:
    static constexpr int SlotCount = 6;

    explicit TForm1(Services services, QWidget *parent = nullptr);
    ~TForm1() override;

    // Program-wide state.
    QString StartDir;
    QString AttachedField; // the spin field the adjuster moves, by name

    // Controls, in the order they are stacked (later ones lie above).
    QComboBox *DriveComboBox1;
    QListWidget *DirectoryListBox1;
    QListWidget *FileListBox1;
    QPushButton *Button1;
    Panel *Panel1;
    QLabel *Label3;
    QLabel *StaticText1;
    SpinField *SEzad;
    Panel *Panel2;
    QLabel *Label1;
    QPushButton *Button2;
    QPushButton *Button3;
    std::array<QLineEdit *, SlotCount> EF;
    QPushButton *Button4;
    std::array<SpinField *, SlotCount> SEv;
    QScrollBar *SB1;
    std::array<SpinField *, SlotCount> ET;
    Panel *Panel3;
    Gauge *Gauge1;
    Gauge *Gauge2;
    Panel *Panel4;
    QLabel *Lgvp;
    QLabel *Label4;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    Panel *Panel5;
    QLabel *Image1;
    Panel *Panel6;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label9;
    Panel *Panel7;
    QLabel *Label10;
    QLabel *Label2;
    FileBrowser *FileBrowser1;

    // The run the buttons drive; a caller other than the window (a test,
    // the session bus) drives it the same way.
    Run &run() { return m_run; }

    // Handlers.
    void FormActivate();
    void FormClose();
    // The desktop ends the program (log-out, shutdown, a signal): the close
    // steps run unless a close has already run them, and cannot be refused.
    void FormEndSession();
    // The session manager asks for the set-up to be kept: before a log-out
    // the user may still cancel, or for a plain "save session". It is saved
    // and the program runs on; no box may keep the desktop waiting.
    void FormSaveSession();
    void LoadSettings();
    void SaveSettings();
    void CheckBox1Click();
    void CheckBox2Click();
    void Button4Click();
    void RotateSlots();
    // Run control.
    void Button3Click();
    void Button2Click();
    // Playing a file.
    void Button1Click();
    void EF1DblClick(QLineEdit *field);
    void EF1MouseDown(QLineEdit *sender, const QPoint &globalPos);
    bool EF1DragOver(const QObject *source) const;
    void EF1DragDrop(QLineEdit *sender, QObject *source);
    void ET1MouseUp(SpinField *sender);
    void SEv1MouseUp(SpinField *sender);
    void SB1Change();
    void Help21Click();
    void Image1MouseUp();
    void Image1MouseMove();
    void FormMouseMove();
    void Label10Click();
    void Label2Click();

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
    void handle(void (TForm1::*handler)());
    void handle(const std::function<void()> &handler);

    Services m_services;
    bool m_activated = false;
    bool m_closed = false;
    DragTracker *m_drag = nullptr;
    Run m_run;
};

// Labels size themselves to their text, keeping their left and top edges.
void setLabelText(QLabel *label, const QString &text);
