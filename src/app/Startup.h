#pragma once

#include <QString>

#include "store/DataFolder.h"  // shownPath

#include <functional>
#include <memory>

#include <signal.h>

class QApplication;
class QLockFile;
class QSocketNotifier;
class QWidget;
class MainWindow;

namespace ardel {

// The settings file: config.ini in the per-user application-data directory,
// which is created (with its missing parents, the folder itself for its owner
// only) when it does not exist.
QString configFilePath();

// Registers the two embedded fonts; the second one's first family at 15
// points, antialiased, becomes the application font.
void registerFonts();

// Before anything opens the settings file its path is looked at (QSettings
// would wait for ever in the open of a named pipe and write through a link
// to a device). A regular file once links are followed, or nothing (made on
// the first write), is used. Anything else (a named pipe, a device node, a
// directory, a link to one of them or to nothing) is renamed aside in its
// folder (config.ini.old, config.ini.old2, ... up to 9), never opened or
// written through, and a fresh file takes its place; where no name is free
// the file is not used at all.

// Opens the language table stored in config.ini (config/LCID). Without a
// stored id (missing, 0 or not a number) the system locale decides: exactly
// "zh_CN" gives 2052, anything else 1033, and the choice is written back.
// `message` (when given) gets what the user is to be told of a settings
// file that was no regular file, in the language chosen (empty: nothing).
// Returns the id in use.
int chooseLanguage(const QString& systemLocaleName, QString* message = nullptr);

// Writes the language id into config.ini (config/LCID), after the same
// look at its path; returns what the user is to be told (empty: nothing).
QString storeLanguage(int lcid);

// Moves a window to the centre of the primary screen's available area.
void centreOnPrimaryScreen(QWidget& window);

// Keeps a second copy of the program off the same data directory (it would
// share the settings files and the keyboards): the lock file
// "ardel-keyboard.lock" in it, held while the program runs. Null when a copy
// that is still running holds it; a lock left by a copy that has ended is
// taken over. Where no lock file can be made at all the result holds none.
// A lock that names no holder (empty, garbled, a directory in its place:
// left by a crash, a full disk or a power cut) is stale and is replaced.
std::unique_ptr<QLockFile> lockDataDirectory();

// The path of that lock file.
QString dataLockPath();

// The host a lock file names when it is not this one (a data folder shared
// over the network); empty when it names this host or no holder. Whether a
// copy runs there cannot be checked from here.
QString dataLockHostElsewhere();

// While it exists, SIGTERM, SIGINT and SIGHUP do not end the program at once:
// each calls `onSignal` on the GUI thread from the event loop (the handler
// only writes a byte to a pipe that a socket notifier watches). The previous
// handlers are put back when it goes. A signal that is ignored when it is
// made (the program started under nohup, say) stays ignored.
class CloseSignals
{
public:
    explicit CloseSignals(std::function<void()> onSignal);
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

private:
    std::function<void()> m_onSignal;
    int m_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[3] {};
};

// The whole start-up after the application object exists: fonts, language,
// translator, the main window (which selects and synchronises a connected
// keyboard), centring, showing, and the event loop. A second copy on the
// same data directory tells the user so and ends (result 0) before it opens
// any settings file or keyboard. While the window is there, SIGTERM, SIGINT
// and SIGHUP close it as its close button does. While a start-up message is
// open before it, they close the message (and any that opens after it) and
// end the program (result 0); a message of the window being made is closed
// the same way, and the window closes as soon as it is there.
// `beforeExec` runs after the window is shown, right before the event loop.
// Returns the event loop's result.
int runProgram(QApplication& app, const std::function<void(MainWindow&)>& beforeExec = {});

} // namespace ardel
