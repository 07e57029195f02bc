#include "platform/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/services.h"
#include "platform/video.h"

namespace {

bool outputFailed = false;

std::string failure(const std::string& path) { return "cannot write " + path + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string writeWholeFile(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // A link is followed, so the file it names is replaced and the link kept.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (fs::is_directory(status)) return "cannot write " + path + ": it is a directory";
        const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return failure(path);
        const bool written = writeAll(fd, bytes);
        const int savedErrno = errno;
        if (::close(fd) != 0 || !written) {
            if (!written) errno = savedErrno;
            return failure(path);
        }
        return "";
    }

    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // ".NAME.XXXXXX", built by appending: GCC 12 at -O3 takes the prepending
    // form ("." + name) for an overlapping copy and warns (-Wrestrict).
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (directory / hidden).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return failure(path);
    // The permissions a new file would get, or those of the file replaced.
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return failure(path);
    }
    return "";
}

void reportOutputFailure(const std::string& message) {
    std::fprintf(stderr, "vicinoscope: %s\n", message.c_str());
    outputFailed = true;
}

void stretchToFourByThree(std::vector<uint32_t>& rgb, int& width, int& height) {
    const int goal = width * 3 / 4;
    if (goal == height || height <= 0) return;
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(goal));
    for (int y = 0; y < goal; ++y) {
        const int from = static_cast<int>((2LL * y + 1) * height / (2LL * goal));  // the row under this row's middle
        std::memcpy(&out[static_cast<size_t>(y) * static_cast<size_t>(width)],
                    &rgb[static_cast<size_t>(from) * static_cast<size_t>(width)], static_cast<size_t>(width) * 4);
    }
    rgb.swap(out);
    height = goal;
}

int runProgramCatchingExit(int (*programMain)()) {
    try {
        return programMain();
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
}

void renderVisibleScreen(std::vector<uint32_t>& rgb, int& width, int& height) {
    width = displayedWidth();
    height = displayedHeight();
    rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    renderDisplayedPage(rgb.data());
    drawMousePointer(rgb.data(), width, height);
}

bool writeScreenShot(const std::string& path) {
    std::vector<uint32_t> rgb;
    int width = 0, height = 0;
    renderVisibleScreen(rgb, width, height);
    return writePng(path, rgb.data(), width, height).empty();
}

int finishRun(const PlatformOptions& options, int code, void (*atEnd)()) {
    if (atEnd) {
        try {
            atEnd();
        } catch (const ProgramExit&) {
        }
    }
    if (!options.shotPath.empty()) {
        std::vector<uint32_t> rgb;
        int width = 0, height = 0;
        renderVisibleScreen(rgb, width, height);
        if (options.shotAspect) stretchToFourByThree(rgb, width, height);
        const std::string error = writePng(options.shotPath, rgb.data(), width, height);
        if (!error.empty()) reportOutputFailure(error);
    }
    if (outputFailed && code == 0) code = outputFailureCode;
    outputFailed = false;
    return code;
}

int runOnMachine(const PlatformOptions& options, int (*programMain)(), void (*atEnd)()) {
    std::vector<ScriptStepData> steps;
    std::string error = parseScript(options.script, steps);
    if (!error.empty()) {
        std::fprintf(stderr, "vicinoscope: bad script: %s\n", error.c_str());
        return 2;
    }
    outputFailed = false;
    resetHardware();
    setFirstArgument(options.hasFirstArgument ? options.firstArgument.c_str() : nullptr);
    if (options.headless) return runHeadlessHost(options, std::move(steps), programMain, atEnd);
    return runWindowHost(options, programMain, atEnd);
}

int64_t presentedFrameCount() { return hostFramesShown; }

uint64_t virtualClockMs() { return hostClockUs / 1000; }
