// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline for start-up, memory and idling: a Qt 6 Widgets program that
// only shows one empty window, of the size of Velmora's.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(632, 368);
    window.show();
    return app.exec();
}
