// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/VoiceBytes.h"

#include "platform/media/EMCIDeviceError.h"
#include "platform/media/FileDescriptor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sonavik {

namespace {

// Provides the two sources of voice bytes: a file read through its own descriptor, and a view that
// forwards to bytes owned elsewhere. Both read at explicit offsets and keep no read position.
class FileBytes final : public VoiceBytes {
public:
    FileBytes(FileDescriptor file, std::uint64_t size) : m_file(std::move(file)), m_size(size) {}

    std::uint64_t size() const override { return m_size; }

    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        auto* to = static_cast<unsigned char*>(buffer);
        std::size_t done = 0;
        // Gathers short reads until the count is full: 100 bytes may come as 60 and then 40. An
        // interrupted call is simply repeated.
        while (done < count) {
            const ssize_t got = ::pread(m_file.fd(), to + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            // The caller gets a short count here just as at the end of the file; this text gives
            // the reason, and later successful reads do not clear it.
            if (got < 0)
                m_failure = std::strerror(errno);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    std::string failure() const override { return m_failure; }

private:
    FileDescriptor m_file;
    std::uint64_t m_size;
    std::string m_failure;
};

// Holds a reference without owning it, so the lender's bytes must outlive this object.
class BorrowedBytes final : public VoiceBytes {
public:
    explicit BorrowedBytes(VoiceBytes& bytes) : m_bytes(bytes) {}

    std::uint64_t size() const override { return m_bytes.size(); }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        return m_bytes.readAt(offset, buffer, count);
    }
    std::string failure() const override { return m_bytes.failure(); }

private:
    VoiceBytes& m_bytes;
};

} // namespace

std::unique_ptr<VoiceBytes> openFileBytes(const std::string& path)
{
    FileDescriptor file(path);
    struct stat status {};
    // When the open failed, fstat is skipped, so errno still holds the open's error for the
    // message.
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0)
        throw EMCIDeviceError("Cannot open the voice's file: " + std::string(std::strerror(errno)));
    return std::make_unique<FileBytes>(std::move(file), static_cast<std::uint64_t>(status.st_size));
}

std::unique_ptr<VoiceBytes> borrowBytes(VoiceBytes& bytes)
{
    return std::make_unique<BorrowedBytes>(bytes);
}

} // namespace sonavik
