// Starts the program again and again and closes its window the way a window
// manager does when the player clicks the close button (WM_DELETE_WINDOW),
// a set time after the window appears. Every start has to end, with status
// 0, on that first request. Takes minutes, so it is no part of the test run;
// scripts/close-soak.sh runs it in the tests' environment:
//
//     tonegarth_close_soak [--runs N] [--delays-ms 0,50,1000]
//                          [--window-manager openbox]
//
// The delays are used in turn, one per start.

#include "ProgramDriver.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace tonegarth::test;

struct Options
{
    int runs = 200;
    std::vector<int> delaysMs { 1000 };
    std::string windowManager;
};

bool parseDelays (const std::string& text, std::vector<int>& delays)
{
    delays.clear();
    std::istringstream stream (text);
    std::string item;

    while (std::getline (stream, item, ','))
    {
        char* end = nullptr;
        const auto value = std::strtol (item.c_str(), &end, 10);

        if (item.empty() || *end != '\0' || value < 0 || value > 60000)
            return false;

        delays.push_back ((int) value);
    }

    return ! delays.empty();
}

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i], value = argv[i + 1];

        if (name == "--runs")
            options.runs = std::atoi (value.c_str());
        else if (name == "--delays-ms")
        {
            if (! parseDelays (value, options.delaysMs))
                return false;
        }
        else if (name == "--window-manager")
            options.windowManager = value;
        else
            return false;
    }

    return argc % 2 == 1 && options.runs > 0 && options.runs <= 100000;
}

/** True once a window manager has claimed the screen (ICCCM's WM_S0). */
bool waitForWindowManager (::Display* d, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    const auto selection = XInternAtom (d, "WM_S0", False);

    while (Clock::now() < end)
    {
        if (XGetSelectionOwner (d, selection) != None)
            return true;

        std::this_thread::sleep_for (20ms);
    }

    return false;
}

enum class Outcome
{
    closedOnFirstRequest,
    closedOnSecondRequest,
    badExit,
    noWindow,
    hung
};

Outcome runOnce (::Display* d, int delayMs, int& status)
{
    Program program (TONEGARTH_APP_PATH);

    if (! program.started())
        return Outcome::noWindow;

    const auto window = waitForFirstWindow (d, 30s);

    if (! window)
        return Outcome::noWindow;

    std::this_thread::sleep_for (std::chrono::milliseconds (delayMs));
    sendCloseRequest (d, *window);

    auto exit = program.waitForExit (5s);
    auto outcome = Outcome::closedOnFirstRequest;

    if (! exit)
    {
        // The fault this soak looks for: the request was ignored. A second
        // one tells an ignored request from a program that hangs.
        sendCloseRequest (d, *window);
        exit = program.waitForExit (5s);

        if (! exit)
            return Outcome::hung;

        outcome = Outcome::closedOnSecondRequest;
    }

    status = *exit;
    return WIFEXITED (status) && WEXITSTATUS (status) == 0 ? outcome : Outcome::badExit;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;

    if (! parse (argc, argv, options))
    {
        std::cerr << "usage: " << argv[0]
                  << " [--runs N] [--delays-ms 0,50,1000] [--window-manager openbox]\n";
        return 2;
    }

    XConnection x;

    if (x.display == nullptr)
    {
        std::cerr << "no X display; run under the test display\n";
        return 2;
    }

    std::optional<Program> windowManager;

    if (! options.windowManager.empty())
    {
        windowManager.emplace (options.windowManager.c_str());

        if (! windowManager->started() || ! waitForWindowManager (x.display, 10s))
        {
            std::cerr << "the window manager " << options.windowManager << " did not start\n";
            return 2;
        }
    }

    int counts[5] = {};

    for (int run = 0; run < options.runs; ++run)
    {
        if (! waitUntilNoInstanceRuns (30s))
        {
            std::cerr << "another Tonegarth keeps running on this machine\n";
            return 2;
        }

        const auto delayMs = options.delaysMs[(size_t) run % options.delaysMs.size()];
        int status = 0;
        const auto outcome = runOnce (x.display, delayMs, status);
        ++counts[(int) outcome];

        if (outcome != Outcome::closedOnFirstRequest)
            std::cout << "start " << run + 1 << " (close request " << delayMs << " ms after the window appeared): "
                      << (outcome == Outcome::closedOnSecondRequest ? "ignored the first close request"
                          : outcome == Outcome::badExit             ? "ended with status " + std::to_string (status)
                          : outcome == Outcome::noWindow            ? "showed no window"
                                                                    : "still running after two close requests")
                      << std::endl;
    }

    if (windowManager)
        windowManager->stop();

    const auto failed = options.runs - counts[(int) Outcome::closedOnFirstRequest];
    std::cout << options.runs << " starts" << (windowManager ? " under " + options.windowManager : std::string())
              << ": " << counts[(int) Outcome::closedOnFirstRequest] << " ended with status 0 on the first close request, "
              << counts[(int) Outcome::closedOnSecondRequest] << " ignored it, "
              << counts[(int) Outcome::badExit] << " ended badly, "
              << counts[(int) Outcome::noWindow] << " showed no window, "
              << counts[(int) Outcome::hung] << " hung\n";
    return failed == 0 ? 0 : 1;
}
