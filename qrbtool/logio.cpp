#include "qrbtool/logio.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "qrbtool/output.h"
#include "qrbtool/row.h"

namespace velmora::qrbtool {
namespace {

std::string uniqueSuffix() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    char buf[24];
    std::snprintf(buf, sizeof buf, ".%016llx", static_cast<unsigned long long>(random()));
    return buf;
}

std::string failure(const std::string& path, const char* what) {
    return path + ": " + what + " (" + std::strerror(errno) + ")";
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove(path, ignored);
}

}  // namespace

LogInput::~LogInput() {
    file_.close();
    removeQuietly(temporary_);
}

bool LogInput::open(const std::string& path, bool twice, std::string& error) {
    if (path != "-") {
        file_.open(path, std::ios::binary);
        if (!file_)
            error = failure(path, "non si apre");
        return static_cast<bool>(file_);
    }
    if (!twice) {
        in_ = &std::cin;
        return true;
    }
    std::error_code ec;
    temporary_ = (std::filesystem::temp_directory_path(ec) / ("velmora-qrb" + uniqueSuffix())).string();
    std::ofstream copy(temporary_, std::ios::binary);
    copy << std::cin.rdbuf();
    copy.close();
    if (!copy || std::cin.bad()) {
        error = failure(temporary_, "non si scrive la copia dello standard input");
        return false;
    }
    file_.open(temporary_, std::ios::binary);
    if (!file_)
        error = failure(temporary_, "non si apre");
    return static_cast<bool>(file_);
}

bool LogInput::rewind() {
    if (in_)
        return false;
    file_.clear();
    file_.seekg(0);
    return static_cast<bool>(file_);
}

bool ReadWhole(const std::string& path, std::size_t limit, std::string& bytes, std::string& error) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            error = failure(path, "non si apre");
            return false;
        }
        in = &file;
    }
    bytes.clear();
    char buf[1 << 16];
    while (in->read(buf, sizeof buf) || in->gcount() > 0) {
        bytes.append(buf, static_cast<std::size_t>(in->gcount()));
        if (bytes.size() > limit) {
            error = path + ": pi\xC3\xB9 di " + std::to_string(limit >> 20) + " MiB, troppo per un log";
            return false;
        }
    }
    if (in->bad()) {
        error = failure(path, "errore di lettura");
        return false;
    }
    return true;
}

OutputFile::~OutputFile() {
    if (out_.is_open())
        out_.close();
    removeQuietly(temporary_);
}

bool OutputFile::open(const std::string& path, std::string& error) {
    path_ = path;
    temporary_ = path + uniqueSuffix() + ".tmp";
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = failure(temporary_, "non si crea");
        temporary_.clear();
    }
    return out_.is_open();
}

Sink OutputFile::sink() {
    return [this](std::string_view text) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out_);
    };
}

bool OutputFile::commit(std::string& error) {
    out_.close();
    if (!out_) {
        error = failure(temporary_, "errore di scrittura");
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary_, path_, ec);
    if (ec) {
        error = path_ + ": non si sostituisce (" + ec.message() + ")";
        return false;
    }
    temporary_.clear();
    return true;
}

void UseBinaryStandardStreams(bool output) {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    if (output)
        UseBinaryStandardOutput();
}

std::optional<std::string> FixedText(const std::optional<double>& value, int decimals) {
    if (!value)
        return std::nullopt;
    std::string s;
    AppendFixed(s, *value, decimals);
    return s;
}

void AppendRow(std::string& out, std::initializer_list<Cell> cells, bool json) {
    bool first = true;
    for (const Cell& c : cells) {
        if (json) {
            out += first ? "{\"" : ",\"";
            out += c.key;
            out += "\":";
            if (!c.value)
                out += "null";
            else if (c.text)
                AppendJsonString(out, *c.value);
            else
                out += *c.value;
        } else {
            if (!first)
                out += '\t';
            if (c.value)
                AppendPlainText(out, *c.value);
        }
        first = false;
    }
    if (json)
        out += '}';
}

void Tell(const Sink& err, const std::string& text) { err(std::string(kToolName) + ": " + Printable(text) + "\n"); }

}  // namespace velmora::qrbtool
