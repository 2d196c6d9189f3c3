#pragma once

// A report Output whose bytes land in a temporary file, for reading back.

#include "report/Output.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace Testing {

class Capture {
public:
    explicit Capture(std::size_t capacity = std::size_t{1} << 16)
        : file_(std::tmpfile(), &std::fclose), out(Fd(file_.get()), capacity) {}

    // Everything written so far, after a flush.
    std::string Bytes()
    {
        out.Flush();
        std::string bytes;
        std::rewind(file_.get());
        char chunk[4096];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file_.get())) > 0)
            bytes.append(chunk, got);
        return bytes;
    }

private:
    static int Fd(std::FILE* file)
    {
        if (!file)
            throw std::runtime_error("no temporary file");
        return fileno(file);
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;

public:
    Report::Output out;
};

}  // namespace Testing
