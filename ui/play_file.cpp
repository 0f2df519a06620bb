// Listening to a file: "Play", a double-click on the file list or on a
// slot's name; the run plays it and watches its progress.
#include "ui/main_window.h"

#include "ui/file_browser.h"

#include <QLineEdit>

void TForm1::Button1Click()
{
    m_run.play(FileBrowser1->fileName());
}

void TForm1::EF1DblClick(QLineEdit *field)
{
    m_run.play(field->text());
}
