// A fresh folder for a small project's files, removed when the test ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class ProjectDir {
public:
    explicit ProjectDir(const std::string& prefix = "project") {
        m_dir = std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(s_count++));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~ProjectDir() { std::filesystem::remove_all(m_dir); }
    ProjectDir(const ProjectDir&) = delete;
    ProjectDir& operator=(const ProjectDir&) = delete;

    // Writes a file under the folder, making its sub-folders.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative) << text;
    }
    std::string Path() const { return m_dir.string(); }

private:
    static inline int s_count = 0;
    std::filesystem::path m_dir;
};

}  // namespace testing_support
