/*
 * Turns signing forms and query parameters into calls on the signing dependencies, and shapes
 * their results as JSON or a PDF download. The form helpers read optional text parts and parse
 * numbers with fixed fallbacks while collecting every validation problem, so sign_command can
 * reject a bad form with one error before any signing starts. Certificate listing and lookup catch
 * all exceptions themselves, while signing and download let their errors propagate to the route's
 * error handling.
 */
#include <httplib.h>

#include <cmath>

#include "api/rest/dependencies/signer.h"
#include "api/rest/framework/content_disposition.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/signer_responses.h"
#include "common/log.h"

namespace quorvel::http {
namespace {

// A text field of the signing form, as sent; absent when the form lacks it.
std::optional<std::string> form_text(const RequestContext& ctx, const std::string& name) {
    // A part counts only when the upload lookup finds it and its file member is set; its whole
    // content is returned as the text.
    const UploadedFile* part = ctx.upload(name);
    if (part == nullptr || !part->file) return std::nullopt;
    return part->content().read_all();
}

// The location is always ["body", field], and the rejected text, or null for a missing field, is
// echoed as the input.
ValidationIssue form_issue(const std::string& type, const std::string& field, const std::string& msg, json input) {
    return {type, json::array({"body", field}), msg, std::move(input)};
}

// An absent field yields the fallback with no issue. A present one must parse completely as a
// finite number of magnitude below 1e6; otherwise an issue is recorded and the fallback is still
// returned, so the other fields keep being checked. Example: "12px" stops after 2 of 4 characters
// and "2e6" is too large, so both record a float_parsing issue.
double form_number(const RequestContext& ctx, const std::string& name, double fallback,
                   std::vector<ValidationIssue>& issues) {
    const auto text = form_text(ctx, name);
    if (!text) return fallback;
    try {
        size_t used = 0;
        const double value = std::stod(*text, &used);
        if (used == text->size() && std::isfinite(value) && std::fabs(value) < 1e6) return value;
    } catch (const std::exception&) {
    }
    issues.push_back(form_issue("float_parsing", name, "Input should be a valid number", *text));
    return fallback;
}

// Every problem is gathered first and thrown as one RequestValidationError, so a client sees all
// bad fields at once.
SignPdfCommand sign_command(const RequestContext& ctx) {
    std::vector<ValidationIssue> issues;
    // Both required parts are looked up only on multipart requests; any other body counts them as
    // missing.
    const UploadedFile* pdf = ctx.raw().is_multipart_form_data() ? ctx.upload("pdf_file") : nullptr;
    if (pdf == nullptr || !pdf->file) issues.push_back(form_issue("missing", "pdf_file", "Field required", nullptr));
    const auto label = ctx.raw().is_multipart_form_data() ? form_text(ctx, "cert_label") : std::nullopt;
    if (!label) issues.push_back(form_issue("missing", "cert_label", "Field required", nullptr));

    SignPdfCommand cmd;
    PdfSignatureRequest& r = cmd.request;
    // value_or keeps the request's own default for any text field the form leaves out.
    r.field_name = form_text(ctx, "signature_field_name").value_or(r.field_name);
    r.signer_name = form_text(ctx, "signer_name").value_or(r.signer_name);
    r.reason = form_text(ctx, "reason").value_or(r.reason);
    r.document_title = form_text(ctx, "document_title").value_or(r.document_title);
    // Absent or invalid values fall back to x 50, y 50, width 200 and height 100.
    const double x = form_number(ctx, "signature_x", 50, issues);
    const double y = form_number(ctx, "signature_y", 50, issues);
    const double width = form_number(ctx, "signature_width", 200, issues);
    const double height = form_number(ctx, "signature_height", 100, issues);
    r.box = SignatureBox::from(x, y, width, height);
    // page_number is optional. When it is sent, it must be a whole integer in int range, so "3a"
    // (1 of 2 characters used) or an overflowing value adds an int_parsing issue and leaves the
    // default page.
    if (const auto page = form_text(ctx, "page_number")) {
        try {
            size_t used = 0;
            const int value = std::stoi(*page, &used);
            if (used != page->size()) throw std::invalid_argument("trailing text");
            r.page_number = value;
        } catch (const std::exception&) {
            issues.push_back(form_issue("int_parsing", "page_number", "Input should be a valid integer", *page));
        }
    }
    // Throwing here keeps the dereferences below sound: a missing file or label always added an
    // issue, so reaching the next lines means both are present.
    if (!issues.empty()) throw RequestValidationError(std::move(issues));

    cmd.cert_label = *label;
    cmd.filename = pdf->filename;
    cmd.content = pdf->content();
    return cmd;
}

}  // namespace

// Signing PDF files with a certificate identity whose key stays on its token. Signed files wait
// in the working folder until they are downloaded. The two reads answer 200 with "success" false
// when they fail; signing answers 400 for a file that is not a PDF and 500 for other failures.
void register_signer_router(Router& router, AppServices&) {
    router.group("/api/signer")
        .get("/certificates", [](RequestContext&) {
            try {
                json list = json::array();
                // Each label becomes an object with a single label key.
                for (const auto& label : deps::get_list_signing_certificates_query_handler().handle())
                    list.push_back({{"label", label}});
                return json{{"success", true}, {"certificates", list}};
            } catch (const std::exception& e) {
                // The certificates key is still present on failure, as an empty array.
                return json{{"success", false}, {"error", e.what()}, {"certificates", json::array()}};
            }
        }, {.response = signing_certificate_list_response()})
        .get("/certificate-info", [](RequestContext& ctx) {
            try {
                // cert_label is a required query field; an empty result from the handler becomes
                // success false with a fixed message.
                const auto info = deps::get_get_signing_certificate_info_query_handler().handle(
                    ctx.query()["cert_label"].get<std::string>());
                if (!info) return json{{"success", false}, {"error", "Could not retrieve certificate information"}};
                return json{{"success", true}, {"certificate", GetSigningCertificateInfoQueryHandler::to_dict(*info)}};
            } catch (const std::exception& e) {
                return json{{"success", false}, {"error", e.what()}};
            }
        }, {.query = {Field::string("cert_label")}, .response = signing_certificate_info_response()})
        .post("/sign-pdf", [](RequestContext& ctx) {
            // Form validation throws before the signing handler is called.
            return deps::get_sign_pdf_command_handler().handle(sign_command(ctx)).to_dict();
        }, {.errors = ErrorMap{}.map(ErrorKind::InvalidValue, 400),
            .response = sign_pdf_response(),
            .multipart = {FormField::text("cert_label"), FormField::file("pdf_file"),
                          FormField::text("signature_field_name").optional(), FormField::text("signer_name").optional(),
                          FormField::text("reason").optional(), FormField::text("document_title").optional(),
                          FormField::text("signature_x").optional(), FormField::text("signature_y").optional(),
                          FormField::text("signature_width").optional(),
                          FormField::text("signature_height").optional(), FormField::text("page_number").optional()}})
        .get("/download/{filename}", [](RequestContext& ctx) {
            // The handler gets the name exactly as taken from the path; an empty result answers
            // 404.
            const auto file = deps::get_get_signed_file_query_handler().handle(ctx.path_str("filename"));
            if (!file) throw HttpError(404, "File not found");
            Response r = Response::bytes(file->content, "application/pdf");
            // The download name comes from the handler's result, not from the path segment.
            r.header("Content-Disposition", attachment_disposition(file->offered_name));
            r.header("Cache-Control", "no-cache, no-store, must-revalidate");
            r.header("Pragma", "no-cache");
            r.header("Expires", "0");
            return r;
        });
}

}  // namespace quorvel::http
