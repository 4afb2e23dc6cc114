#include "make_sample_copy/sample_copy_writer.h"

#include <zlib.h>

#include <string_view>

#include "engine/files.h"
#include "importer/dat_writer.h"
#include "importer/pe_writer.h"
#include "importer/sample_record.h"
#include "make_sample_copy/placeholder_files.h"

namespace quill {

namespace {

bool put(const std::filesystem::path& out, const char* relative, std::string_view bytes, std::string* error) {
    if (Files::write_atomic(out / relative, bytes)) return true;
    if (error) *error = std::string("cannot write ") + (out / relative).string();
    return false;
}

std::string_view as_text(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::vector<uint8_t> SampleCopyWriter::deflate_raw(const std::vector<uint8_t>& data) {
    z_stream z{};
    // Negative window bits: raw DEFLATE blocks, no zlib header or checksum.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return {};
    return out;
}

bool SampleCopyWriter::write(const std::filesystem::path& out, SampleContent::Scale scale, std::string* error) {
    const SampleContent content = SampleContent::make(scale);

    DatWriter writer;
    if (!writer.ok()) {
        if (error) *error = "the rules layout data/dat_schema.json was not found: " + writer.error();
        return false;
    }
    std::string why;
    auto rules = writer.write(SampleRecord::make(content), &why);
    if (!rules) {
        if (error) *error = "the rules do not fit the layout: " + why;
        return false;
    }
    const std::vector<uint8_t> packed = deflate_raw(*rules);
    if (packed.empty()) {
        if (error) *error = "cannot compress the rules file";
        return false;
    }
    if (!put(out, RULES_FILE, as_text(packed), error)) return false;

    const std::pair<const char*, const std::map<int, std::string>*> LIBRARIES[] = {
        {"Bin/en/language.dll", &content.strings_base},
        {"Bin/en/language_x1.dll", &content.strings_x1},
        {"Bin/en/language_x1_p1.dll", &content.strings_p1}};
    for (const auto& [path, strings] : LIBRARIES)
        if (!put(out, path, as_text(PeWriter::write(*strings)), error)) return false;

    // Filled with real archives, sprites and masks by the graphics part of the tool.
    const std::string archive = PlaceholderFiles::empty_archive();
    for (const char* name : {"Data/graphics.drs", "Data/interfac.drs", "Data/terrain.drs", "Data/sounds.drs",
                             "Data/sounds_x1.drs", "Data/gamedata_x1.drs"})
        if (!put(out, name, archive, error)) return false;
    if (!put(out, "Data/blendomatic_x1.dat", PlaceholderFiles::empty_blend_masks(), error)) return false;
    if (!put(out, "Data/pal_2.pal", PlaceholderFiles::palette(24), error)) return false;
    if (!put(out, "Data/pal_4.pal", PlaceholderFiles::palette(48), error)) return false;
    const std::string sprite = PlaceholderFiles::empty_sprite();
    if (!put(out, "Data/Slp/foak_nn.slp", sprite, error)) return false;
    if (!put(out, "Data/Slp/fpin_nn.slp", sprite, error)) return false;
    return true;
}

}  // namespace quill
