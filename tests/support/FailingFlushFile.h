// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/RawFile.h"

#include <memory>
#include <string>

namespace sonavik::test {

// A file of the system whose flush fails with `code`, as a disk that cannot
// write out what it took would: every other call goes to the file itself.
class FailingFlushFile final : public RawFile {
public:
    FailingFlushFile(std::unique_ptr<RawFile> inner, int code) : m_inner(std::move(inner)), m_code(code) {}

    RawResult readSome(void* buffer, std::size_t count) override { return m_inner->readSome(buffer, count); }
    RawResult writeSome(const void* data, std::size_t count) override { return m_inner->writeSome(data, count); }
    RawResult seek(std::int64_t offset, SeekFrom from) override { return m_inner->seek(offset, from); }
    RawResult readSomeAt(void* buffer, std::size_t count, std::int64_t offset) override
    {
        return m_inner->readSomeAt(buffer, count, offset);
    }
    void startWriteBack() override { m_inner->startWriteBack(); }
    int flush() override { return m_code; }
    int identify(FileIdentity& identity) const override { return m_inner->identify(identity); }
    int link(const std::string& path) override { return m_inner->link(path); }
    int setMode(unsigned mode) override { return m_inner->setMode(mode); }
    int setMark(const std::string& name) override { return m_inner->setMark(name); }
    int clearMark(const std::string& name) override { return m_inner->clearMark(name); }
    int closeDuplicate() override { return m_inner->closeDuplicate(); }
    int close() override { return m_inner->close(); }

private:
    std::unique_ptr<RawFile> m_inner;
    int m_code;
};

} // namespace sonavik::test
