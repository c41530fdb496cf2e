// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// TestFolder creates one uniquely named folder under the system temporary directory and deletes it
// and everything in it when destroyed; copying is deleted so only one object ever removes it.
class TestFolder {
public:
    TestFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so after a successful call pattern holds
        // the path of the folder it created; on failure m_path stays empty and File() then yields
        // a bare relative name.
        std::string pattern = (std::filesystem::temp_directory_path() / "rc-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TestFolder() {
        // The error_code overload keeps remove_all from throwing out of the destructor when
        // removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string path = File(name);
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned; a failed write is not reported.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

private:
    std::filesystem::path m_path;
};
