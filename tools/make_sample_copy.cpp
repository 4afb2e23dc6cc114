// make_sample_copy OUT [--disc FILE.iso] [--scale small|full]: writes our own
// sample copy of the classic game's folder, for tests, benchmarks and the
// developer build, and on request a disc image holding its installer.
#include <cstdio>
#include <cstring>
#include <string>

#include "make_sample_copy/sample_copy_writer.h"
#include "sample_art/disc_image_writer.h"

namespace {

// A bad command line takes the defaults, stderr and status 2, while --help passes stdout and 0, so
// asking for help counts as success. Failures while writing return 1 instead.
int usage(std::FILE* to = stderr, int status = 2) {
    std::fprintf(to, "usage: make_sample_copy OUT [--disc FILE.iso] [--scale small|full]\n");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string disc;
    quill::SampleContent::Scale scale = quill::SampleContent::Scale::Small;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage(stdout, 0);
        // The check for a following argument keeps argv[++i] in range. When --scale or --disc is
        // the last word, it fails and the word lands in the unknown-option branch below.
        if (arg == "--scale" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v == "small") {
                scale = quill::SampleContent::Scale::Small;
            } else if (v == "full") {
                scale = quill::SampleContent::Scale::Full;
            } else {
                std::fprintf(stderr, "make_sample_copy: unknown scale \"%s\" (small or full)\n", v.c_str());
                return 2;
            }
        } else if (arg == "--disc" && i + 1 < argc) {
            disc = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "make_sample_copy: unknown option %s\n", arg.c_str());
            return usage();
        } else if (out.empty()) {
            // The first plain word is OUT and a second one is an error. An empty argument leaves
            // `out` empty, so the check after the loop still catches it.
            out = arg;
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();
    const quill::Result<quill::SampleCopyWriter::Report> report = quill::SampleCopyWriter::write(out, scale);
    // The summary at the end reads the counts through `report`, so a failed result has to leave
    // here.
    if (!report) {
        std::fprintf(stderr, "make_sample_copy: %s\n", report.error().c_str());
        return 1;
    }
    if (!disc.empty()) {
        const quill::InstallerWriter::Options options = quill::DiscImageWriter::sample_options();
        // The disc is built from the folder just written, so this step has to follow a successful
        // write().
        if (const quill::Status s = quill::DiscImageWriter::write_installer_disc(out, disc, options); !s) {
            std::fprintf(stderr, "make_sample_copy: %s\n", s.error().c_str());
            return 1;
        }
        std::printf("disc image written to %s\n", disc.c_str());
    }
    std::printf("sample copy written to %s: %d sprites, %d sounds, %d rule scripts\n", out.c_str(), report->sprites,
                report->sounds, report->scripts);
    return 0;
}
