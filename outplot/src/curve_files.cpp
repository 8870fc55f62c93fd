/*
 * Writes the curves of one run into text files: the measured and smeared intensities, the restored
 * intensity, and the distribution both as read and normalised to unit area. Each file goes through
 * CurveFile, which opens it on the one curve channel, writes a header naming the input file and
 * run, then fixed-format rows, and closes the channel when destroyed. A failed open or write only
 * stops further writing, and finish() reports it. Because all files share one channel, each
 * CurveFile is destroyed before the next opens.
 */
#include "outplot/curve_files.hpp"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "numerics/numerical_helpers.hpp"
#include "util/channels.hpp"
#include "util/number_to_text.hpp"
#include "util/record.hpp"

namespace outplot {

namespace {

constexpr int curve_channel = util::outplot_channels::curve_file;
constexpr std::string_view row_format = "(1X, 5E15.5)";
constexpr std::string_view header_format = "(A, I2, A)";

std::string quoted(std::string_view name) {
    std::string text(1, '"');
    text += name;
    text += '"';
    return text;
}

// One curve file open on the curve channel for the life of the object.
class CurveFile {
public:
    // The names are fixed, so a link planted under one must not send the curve elsewhere. A file
    // that does not open is named with its cause.
    explicit CurveFile(const std::string& name) {
        const int status = util::open_channel(curve_channel, name, util::OpenMode::scratch);
        if (status != 0) {
            // A status of ELOOP is reported as a symbolic link that was not followed; any other
            // status is described through strerror.
            const std::string cause = status == ELOOP
                                          ? " is a symbolic link, not written through."
                                          : " cannot be written: " + std::string(std::strerror(status)) + ".";
            const std::string message = " Error: " + quoted(name) + cause;
            util::write_record(util::console_output, "(A)", {std::string_view(message)});
        }
        // The object exists even when the open failed; ok_ false then turns every write into
        // nothing and makes finish() false.
        ok_ = status == 0;
    }
    ~CurveFile() { util::close_channel(curve_channel); }
    CurveFile(const CurveFile&) = delete;
    CurveFile& operator=(const CurveFile&) = delete;

    // The header: `lead`, the run number (I2), then `tail`.
    void header(const std::string& lead, int run, std::string_view tail) {
        write(header_format, {std::string_view(lead), static_cast<std::int32_t>(run), tail});
    }
    void row(std::initializer_list<util::OutValue> values) { write(row_format, values); }
    // True when the file opened and every record and the final flush succeeded.
    bool finish() { return ok_ && util::flush_channel(curve_channel) == 0; }

private:
    void write(std::string_view format, std::initializer_list<util::OutValue> values) {
        // The first failing record stops all later writes, so one error is not repeated for every
        // row.
        if (ok_ && util::write_record(curve_channel, format, values) != 0) ok_ = false;
    }
    bool ok_ = false;
};

// A radius of gyration in the compact form of the headers.
std::string rg_text(double rg) {
    // A negative length from the conversion yields an empty text.
    std::string text(32, ' ');
    int length = 0;
    int status = 0;
    util::r02r2c3(text, rg, length, 1, status);
    return text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

std::string distribution_lead(const CurveSource& source) { return quoted(source.input_name) + " run No."; }

std::string distribution_tail(const DistributionTable& table, std::string_view ending) {
    return " RgRec=" + rg_text(table.rg_reciprocal) + " RgReal=" + rg_text(table.rg_real) +
           std::string(ending);
}

void write_rows(CurveFile& file, const DistributionTable& table, double factor) {
    for (std::size_t i = 0; i < table.r.size(); ++i) {
        // A two-column table writes r and the scaled value; otherwise the error, scaled by the
        // same factor, is added as a third column.
        if (table.columns == 2)
            file.row({table.r[i], table.value[i] * factor});
        else
            file.row({table.r[i], table.value[i] * factor, table.error[i] * factor});
    }
}

}  // namespace

std::vector<std::string> CurveFileNames::all() const {
    // The three intensity names always come first; the distribution names follow only when
    // curve_file_names set them.
    std::vector<std::string> names{ireg, jreg, jexp};
    if (!pr.empty()) names.push_back(pr);
    if (!pr_norm.empty()) names.push_back(pr_norm);
    return names;
}

std::string_view distribution_tag(DistributionKind kind) {
    switch (kind) {
        case DistributionKind::distance: return "Pr";
        case DistributionKind::volume: return "Vr";
        case DistributionKind::none: break;
    }
    // none has no tag, and curve_file_names then leaves both distribution names empty.
    return "";
}

CurveFileNames curve_file_names(std::string_view base, DistributionKind kind) {
    const std::string tail = std::string(base) + ".dat";
    // For base x and a volume distribution the names are _Jexp_x.dat, _Jreg_x.dat, _Ireg_x.dat,
    // _Vr_x.dat and _VrN_x.dat.
    CurveFileNames names{"_Jexp_" + tail, "_Jreg_" + tail, "_Ireg_" + tail, "", ""};
    if (kind != DistributionKind::none) {
        const std::string tag(distribution_tag(kind));
        names.pr = "_" + tag + "_" + tail;
        names.pr_norm = "_" + tag + "N_" + tail;
    }
    return names;
}

bool write_intensity_files(const CurveFileNames& names, const CurveSource& source,
                           const IntensityCurves& curves) {
    const std::string name = quoted(source.input_name);
    {
        CurveFile jexp(names.jexp);
        jexp.header(" Jexp from " + name + " for run # ", source.run, "");
        // Jexp rows take s, J and error of the measured points; Jreg rows pair the same measured s
        // with the restored smeared values.
        for (std::size_t i = 0; i < curves.s_exp.size(); ++i)
            jexp.row({curves.s_exp[i], curves.j_exp[i], curves.error[i]});
        // A failure returns at once, so the later files are not written.
        if (!jexp.finish()) return false;
    }
    {
        CurveFile jreg(names.jreg);
        jreg.header(" Jreg from " + name + " for run # ", source.run, "");
        for (std::size_t i = 0; i < curves.s_exp.size(); ++i) jreg.row({curves.s_exp[i], curves.j_reg[i]});
        if (!jreg.finish()) return false;
    }
    CurveFile ireg(names.ireg);
    ireg.header(" " + name + " run No.", source.run, "");
    for (std::size_t i = 0; i < curves.s.size(); ++i) ireg.row({curves.s[i], curves.i_reg[i]});
    return ireg.finish();
}

std::optional<double> distribution_area(const DistributionTable& table) {
    const std::size_t n = table.r.size();
    if (n < 2) return std::nullopt;
    // The step assumes evenly spaced r: r from 0 to 10 in 6 points gives a step of 10 / 5 = 2.
    const double step = (table.r[n - 1] - table.r[0]) / static_cast<double>(n - 1);
    const double area = numerics::simps(step, std::span<const double>(table.value));
    // A zero or non-finite area cannot scale the curve, so no area is returned.
    if (area == 0.0 || !std::isfinite(area)) return std::nullopt;
    return area;
}

bool write_distribution_files(const CurveFileNames& names, const CurveSource& source,
                              const DistributionTable& table) {
    {
        CurveFile pr(names.pr);
        pr.header(distribution_lead(source), source.run, distribution_tail(table, " Y-scale depends in I(s)"));
        write_rows(pr, table, 1.0);
        if (!pr.finish()) return false;
    }
    CurveFile pr_norm(names.pr_norm);
    pr_norm.header(distribution_lead(source), source.run, distribution_tail(table, " Normalized to unity area"));
    // Without a usable area the normalised file holds only its header.
    if (const std::optional<double> area = distribution_area(table)) write_rows(pr_norm, table, 1.0 / *area);
    return pr_norm.finish();
}

}  // namespace outplot
