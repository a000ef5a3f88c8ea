#include "common/files/zip_reader.h"

#include <zip.h>

namespace kx {

struct TZipReader::TArchive {
    zip_t* zip = nullptr;
    ~TArchive() {
        if (zip) zip_discard(zip);
    }
};

TZipReader::TZipReader(std::string_view bytes) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
    if (!source) {
        error_ = zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &zerror);
    if (!zip) {
        zip_source_free(source);
        error_ = zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return;
    }
    zip_error_fini(&zerror);
    archive_ = std::make_unique<TArchive>();
    archive_->zip = zip;
}

TZipReader::~TZipReader() = default;

std::optional<std::string> TZipReader::read(const std::string& name) {
    if (!archive_) return std::nullopt;
    zip_stat_t stat;
    if (zip_stat(archive_->zip, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > kMaxMemberSize) {
        error_ = "No " + name + " in the archive";
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen(archive_->zip, name.c_str(), 0);
    if (!file) {
        error_ = zip_strerror(archive_->zip);
        return std::nullopt;
    }
    std::string data(size_t(stat.size), '\0');
    zip_int64_t done = 0;
    while (done < zip_int64_t(data.size())) {
        const zip_int64_t n = zip_fread(file, data.data() + done, data.size() - size_t(done));
        if (n <= 0) break;
        done += n;
    }
    zip_fclose(file);
    data.resize(size_t(done));
    return data;
}

}  // namespace kx
