// Starts a program on the X display and watches it as a player would: when its first picture that is not all one
// colour reaches the screen, what it costs in CPU while it stands on one screen, and its peak memory.
//
//     vellmoor-watch [--settle SECONDS] [--still SECONDS] -- PROGRAM [ARGUMENTS...]
//
// Prints `first_picture_s`, and with `--still` also `cpu_percent` (of one core, over the still span that begins
// `--settle` seconds after the start) and `peak_mib`. The program is stopped at the end. It works for any program
// that draws on the screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "vellmoor-watch: %s\n", why.c_str());
    std::exit(2);
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The CPU that the process and all its threads have used, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) return 0;
    std::istringstream fields(line.substr(name_end + 2));
    std::string field;
    long ticks = 0;
    // After the name: state is field 3; user and system time are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) ticks += std::stol(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PeakMebibytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// The whole screen, read through shared memory so that looking costs the watched program little.
class ScreenReader {
public:
    explicit ScreenReader(Display* display) : _display(display) {
        const int screen = DefaultScreen(display);
        _root = RootWindow(display, screen);
        if (!XShmQueryExtension(display)) Fail("the display has no shared-memory images");
        _image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                 nullptr, &_segment, DisplayWidth(display, screen), DisplayHeight(display, screen));
        _segment.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(_image->bytes_per_line) * _image->height, IPC_CREAT | 0600);
        if (_segment.shmid < 0) Fail("cannot share memory with the display");
        _segment.shmaddr = _image->data = static_cast<char*>(shmat(_segment.shmid, nullptr, 0));
        _segment.readOnly = False;
        XShmAttach(display, &_segment);
        XSync(display, False);
        shmctl(_segment.shmid, IPC_RMID, nullptr);
    }
    ~ScreenReader() {
        XShmDetach(_display, &_segment);
        shmdt(_segment.shmaddr);
        _image->data = nullptr;
        XDestroyImage(_image);
    }

    // Whether the screen now shows more than one colour.
    bool ShowsAPicture() {
        XShmGetImage(_display, _root, _image, 0, 0, AllPlanes);
        const unsigned long first = XGetPixel(_image, 0, 0) & 0xffffff;
        for (int y = 0; y < _image->height; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(_image->data + static_cast<size_t>(y) * _image->bytes_per_line);
            for (int x = 0; x < _image->width; ++x) {
                if ((row[x] & 0xffffff) != first) return true;
            }
        }
        return false;
    }

private:
    Display* _display;
    Window _root;
    XImage* _image;
    XShmSegmentInfo _segment{};
};

struct Options {
    double settle = 0, still = 0;
    std::vector<char*> program;
};

Options Parse(int argc, char** argv) {
    Options options;
    int at = 1;
    for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) {
        const std::string flag = argv[at];
        if (at + 1 >= argc) Fail(flag + " wants a value");
        const char* value = argv[++at];
        if (flag == "--settle") {
            options.settle = std::atof(value);
        } else if (flag == "--still") {
            options.still = std::atof(value);
        } else {
            Fail("unknown option " + flag);
        }
    }
    for (++at; at < argc; ++at) options.program.push_back(argv[at]);
    if (options.program.empty()) Fail("usage: vellmoor-watch [--settle S] [--still S] -- PROGRAM");
    options.program.push_back(nullptr);
    return options;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int tries = 0; tries < 300; ++tries) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Ended(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) Fail("cannot open the display; set DISPLAY");
    ScreenReader screen(display.get());
    if (screen.ShowsAPicture()) Fail("the screen is not one colour before the start: is another program on it?");

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) Fail("cannot start a process");
    if (pid == 0) {
        execvp(options.program[0], options.program.data());
        std::fprintf(stderr, "vellmoor-watch: cannot run %s\n", options.program[0]);
        _exit(127);
    }

    while (!screen.ShowsAPicture()) {
        if (Ended(pid)) Fail("the program ended before it showed a picture");
        if (SecondsSince(start) > 60) {
            Stop(pid);
            Fail("no picture within a minute");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("first_picture_s %.3f\n", SecondsSince(start));
    std::fflush(stdout);

    if (options.still > 0) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(options.settle));
        const double cpu_before = CpuSeconds(pid);
        const Clock::time_point span = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(options.still));
        if (Ended(pid)) Fail("the program ended while it was watched");
        const double cpu = (CpuSeconds(pid) - cpu_before) / SecondsSince(span);
        std::printf("cpu_percent %.1f\npeak_mib %.1f\n", 100 * cpu, PeakMebibytes(pid));
    }
    Stop(pid);
    return 0;
}
