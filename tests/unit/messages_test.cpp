// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application_title.h"
#include "platform/io_error.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <cerrno>

// The last character decides. Letters, digits and the quote's closing words sort after the full
// stop, while "!", ")" and "," sort before it and "." equals it. Empty text has no last character
// and stays empty.
TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersThatSortAfterIt)
{
    EXPECT_EQ(errorBoxText("File access denied"), "File access denied.");
    EXPECT_EQ(errorBoxText("I/O error 21"), "I/O error 21.");
    EXPECT_EQ(errorBoxText("'x' is not a valid integer value"), "'x' is not a valid integer value.");
    for (const char *unchanged : {"Done.", "Stop!", "(a)", "a,", ""})
        EXPECT_EQ(errorBoxText(unchanged), unchanged);
}

// A name without a dot is returned as it is, so "velmora" keeps its small first letter: the first
// letter is never raised.
TEST(ApplicationTitle, CutsAtTheFirstDotAndLowersAllButTheFirstLetter)
{
    EXPECT_EQ(applicationTitle("velmora"), "velmora");
    EXPECT_EQ(applicationTitle("VELMORA.EXE"), "Velmora");
    EXPECT_EQ(applicationTitle("vel.mora.bin"), "vel");
}

// ioError takes a system errno, and ioErrorText a code of the program's own. EACCES and EROFS
// share one text.
TEST(IoError, SystemErrorsSpeakTheProgramsCodes)
{
    EXPECT_EQ(ioError(ENOENT).text(), "File not found");
    EXPECT_EQ(ioError(ENAMETOOLONG).text(), "Invalid filename");
    EXPECT_EQ(ioError(EMFILE).text(), "Too many open files");
    EXPECT_EQ(ioError(EACCES).text(), "File access denied");
    EXPECT_EQ(ioError(EROFS).text(), "File access denied");
    EXPECT_EQ(ioError(ENOSPC).text(), "Disk full");
    // EIO is 5 on Linux, yet it must not read as an access problem.
    EXPECT_EQ(ioError(EIO).text(), QStringLiteral("I/O error %1").arg(EIO));
    EXPECT_EQ(ioErrorText(100), "Read beyond end of file");
    EXPECT_EQ(ioErrorText(106), "Invalid numeric input");
}
