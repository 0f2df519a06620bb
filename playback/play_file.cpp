// Playing one file and watching its progress.
#include "ui/main_window.h"

void TForm1::Timer3Timer()
{
}
