/*
 * Gives a test its own directory under the system temp directory, named from two random_device
 * draws, created on construction and removed with its contents on destruction. Copying is deleted,
 * so only one object ever removes a given directory.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

// A folder of its own for one test, removed with the object.
class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("brindlemark-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
