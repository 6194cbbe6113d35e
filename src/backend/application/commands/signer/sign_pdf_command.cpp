/*
 * Checks the uploaded name, writes the upload into the signer working folder under a random token,
 * and has the signing service write a signed copy beside it. On success it reports the signed file
 * name. The input file is removed however the request ends, and a failed signing also removes its
 * output.
 */
#include "application/commands/signer/sign_pdf_command.h"

#include <fstream>
#include <future>

#include "application/errors/errors.h"
#include "common/ascii.h"
#include "common/log.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

bool is_pdf_name(const std::string& name) {
    // The suffix check ignores case, so "A.PDF" passes.
    return name.size() >= 4 && ascii_lower(std::string_view(name).substr(name.size() - 4)) == ".pdf";
}

void write_file(const fs::path& path, const FileContent& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Could not write the uploaded file");
    content.read([&](std::string_view piece) { out.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
    out.close();
    // Checked again after close, so write errors that only surface on flush are reported.
    if (!out) throw std::runtime_error("Could not write the uploaded file");
}

// Removes the input on every way out of the request.
struct RemovedAtEnd {
    fs::path path;
    ~RemovedAtEnd() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

}  // namespace

SignPdfResult SignPdfCommandHandler::handle(const SignPdfCommand& command) {
    // Placed outside the try so this error keeps its InvalidValueError type.
    if (!is_pdf_name(command.filename)) throw InvalidValueError("Only PDF files are allowed");
    try {
        const std::string token = SignerWorkingFolder::random_token();
        RemovedAtEnd input{folder_.new_input_path(token, command.filename)};
        write_file(input.path, command.content);
        const std::string signed_name = SignerWorkingFolder::signed_name(token, command.filename);
        const fs::path output = folder_.dir() / signed_name;

        auto signing = std::async(std::launch::async, [&] {
            // The lambda captures by reference; that holds because get() below waits for it before
            // the locals go away.
            return service_->sign_pdf(command.cert_label, input.path, output, command.request);
        });
        if (!signing.get()) {
            std::error_code ec;
            fs::remove(output, ec);  // a half-written output is nobody's file
            return {false, ""};
        }
        return {true, signed_name};
    } catch (const InvalidValueError& e) {
        // Past the file's name every failure is the server's to answer (an empty label too).
        log::error(std::string("PDF signing failed: ") + e.what());
        throw std::runtime_error(e.what());
    } catch (const std::exception& e) {
        log::error(std::string("PDF signing failed: ") + e.what());
        throw;
    }
}

}  // namespace quorvel
