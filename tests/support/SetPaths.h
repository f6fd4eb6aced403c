// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileHandle.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace sonavik::test {

// The kinds of path a user may give as a voice set.
enum class SetKind {
    FifoWithoutWriter,
    FifoWithWriter,
    CharacterDevice,
    Directory,
    ProcFile,
    BlockDevice,
    RegularFile,
    SymlinkToRegularFile,
};

inline const SetKind kSetKinds[] = {
    SetKind::FifoWithoutWriter, SetKind::FifoWithWriter, SetKind::CharacterDevice, SetKind::Directory,
    SetKind::ProcFile,          SetKind::BlockDevice,    SetKind::RegularFile,     SetKind::SymlinkToRegularFile,
};

inline std::string setKindName(SetKind kind)
{
    switch (kind) {
    case SetKind::FifoWithoutWriter:
        return "FifoWithoutWriter";
    case SetKind::FifoWithWriter:
        return "FifoWithWriter";
    case SetKind::CharacterDevice:
        return "CharacterDevice";
    case SetKind::Directory:
        return "Directory";
    case SetKind::ProcFile:
        return "ProcFile";
    case SetKind::BlockDevice:
        return "BlockDevice";
    case SetKind::RegularFile:
        return "RegularFile";
    case SetKind::SymlinkToRegularFile:
        return "SymlinkToRegularFile";
    }
    return "Unknown";
}

// Names the kind in the names of parameterised tests.
inline void PrintTo(SetKind kind, std::ostream* out)
{
    *out << setKindName(kind);
}

// The bytes of every set that opens: one voice of 144 bytes at byte 100, padded
// to whole sectors so that a block device can hold it.
inline std::string setPathContent()
{
    const std::string voice = junk(100) + wave(100);
    return voice + junk(4096 - voice.size());
}

inline constexpr std::uint64_t kSetPathVoiceStart = 100;
inline constexpr std::uint32_t kSetPathVoiceLength = 144;

// One path of a kind, made for a test and removed with it, and what opening it
// gives. A FIFO's writer and a block device stay attached while the object lives.
class SetPath {
public:
    explicit SetPath(SetKind kind) : m_kind(kind)
    {
        switch (kind) {
        case SetKind::FifoWithoutWriter:
            makeFifo();
            break;
        case SetKind::FifoWithWriter:
            makeFifo();
            attachWriter();
            break;
        case SetKind::CharacterDevice:
            m_path = "/dev/zero";
            break;
        case SetKind::Directory:
            m_path = m_dir.path("voices.arc");
            std::filesystem::create_directory(m_path);
            break;
        case SetKind::ProcFile:
            m_path = "/proc/self/status";
            break;
        case SetKind::BlockDevice:
            attachLoopDevice();
            break;
        case SetKind::RegularFile:
            m_path = m_dir.write("set.arc", setPathContent());
            break;
        case SetKind::SymlinkToRegularFile:
            std::filesystem::create_symlink(m_dir.write("set.arc", setPathContent()), m_dir.path("link.arc"));
            m_path = m_dir.path("link.arc");
            break;
        }
    }
    ~SetPath()
    {
        // A loop device made with LO_FLAGS_AUTOCLEAR goes when its last opener closes it.
        for (int fd : {m_writer, m_loop})
            if (fd >= 0)
                ::close(fd);
    }
    SetPath(const SetPath&) = delete;
    SetPath& operator=(const SetPath&) = delete;

    // Empty when this machine cannot give a path of the kind.
    const std::string& path() const { return m_path; }

    // The kind of failure an open meets; nothing for a path that opens.
    std::optional<FileErrorKind> expectedError() const
    {
        switch (m_kind) {
        case SetKind::ProcFile:
            return FileErrorKind::SizeUnknown;
        case SetKind::BlockDevice:
        case SetKind::RegularFile:
        case SetKind::SymlinkToRegularFile:
            return std::nullopt;
        default:
            return FileErrorKind::NotARegularFile;
        }
    }
    bool opens() const { return !expectedError(); }

private:
    void makeFifo()
    {
        m_path = m_dir.path("set.fifo");
        ::mkfifo(m_path.c_str(), 0600);
    }

    // Holds the FIFO open for writing, with a whole set waiting in it to be read.
    void attachWriter()
    {
        m_writer = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        const std::string content = setPathContent();
        if (::write(m_writer, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
            m_path.clear();
    }

    // A loop device over a set file: a block device the test may read. Needs the
    // right to make one (root); leaves the path empty otherwise.
    void attachLoopDevice()
    {
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (control < 0)
            return;
        const int backing = ::open(m_dir.write("disk.img", setPathContent()).c_str(), O_RDONLY | O_CLOEXEC);
        // Another process may take the free device first; then ask again.
        for (int attempt = 0; attempt < 10 && m_loop < 0; ++attempt) {
            const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
            if (number < 0)
                break;
            const std::string device = "/dev/loop" + std::to_string(number);
            const int loop = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
            if (loop >= 0 && ::ioctl(loop, LOOP_SET_FD, backing) == 0) {
                loop_info64 info{};
                info.lo_flags = LO_FLAGS_AUTOCLEAR | LO_FLAGS_READ_ONLY;
                ::ioctl(loop, LOOP_SET_STATUS64, &info);
                m_loop = loop;
                m_path = device;
            } else if (loop >= 0) {
                ::close(loop);
            }
        }
        ::close(backing);
        ::close(control);
    }

    SetKind m_kind;
    TempDir m_dir;
    std::string m_path;
    int m_writer = -1;
    int m_loop = -1;
};

} // namespace sonavik::test
