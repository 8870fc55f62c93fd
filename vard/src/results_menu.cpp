/*
 * Runs the interactive results dialogue on the console. The PLORES answer decides whether the
 * result plots are drawn. Before each answer the dialogue shows the criteria table, the ALPHA
 * ranges, the current solution and the option list. Each answer is read as one real number and
 * mapped by classify_menu_answer to an action. Changing a criterion's weight and width marks the
 * expert parameters as changed and rescores the solution, and replot and help return to the menu;
 * only accept, a new ALPHA or a new search leave it. The end of console input, at a choice or at a
 * help pause, goes to require_record.
 */
#include "results_menu.hpp"

#include <array>
#include <string>
#include <string_view>

#include "keyword_table.hpp"
#include "solution_evaluation.hpp"
#include "solution_plots.hpp"
#include "solution_records.hpp"
#include "util/channels.hpp"
#include "util/prompts.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace vard {

namespace {

// The empty first entry prints a blank line above the heading.
constexpr std::array<std::string_view, 8> menu_options = {
    "",
    "                 ===   Select one of the following options  ===",
    "                     - - - - - - - - - - - - - - - - - - - - ",
    "                 CR     ---  to accept the solution and   EXIT  ",
    "            -(NewAlpha) ---  to manually change           ALPHA ",
    "           1,2,3,4,5,6  ---  to change weight/sigma of PARAMETERS ",
    "                  7     ---  to maximize a new  total   ESTIMATE",
    "                  8     ---  to replot the              SOLUTION  ",
};

// Fifty spaces set the prompt to the right of the help text.
const std::string press_cr = std::string(50, ' ') + " Press CR to continue.";

const std::array<std::string_view, 21> help_page_1 = {
    "1                              ***    H E L P   ***",
    "",
    "           All estimates of the parameters have the form",
    "            ESTIMATE = P(i) = EXP ( - [(A(i) - B(i))/SIGMA(i)]**2 )",
    "           where  A(i) - expected (\"ideal\") value of the criterion",
    "                  B(i) - its actual value, ",
    "              SIGMA(i) - width of the distribution.",
    "",
    "           The total estimate is calculated as",
    "              TOTAL = SUM ( P(i)*W(i)) / SUM (W(i))  ",
    "           where  W(i) - weight of the given criterion",
    "           therefore, all Estimates and TOTAL are between 0 and 1.",
    "",
    "           When you increase the weight of a parameter, it plays",
    "           a more significaht role in the estimate, therefore the ",
    "           solution maximizing the estimate will shift so as to ",
    "           fulfil the corresponding criterion.",
    "",
    "           When you increase the distribution width (Sigma) for a",
    "           given parameter, larger deviations from the ",
    "           expected values are allowed for this parameter.",
};

const std::array<std::string_view, 22> help_page_2 = {
    "1",
    " DISCRP --- CHI-square test in reciprocal space (using the",
    "          specified errors). If they are correct, should be slightly",
    "          less than 1. Increases with ALPHA. Do not pay much ",
    "          attention to it, unless you are sure in the error estimates",
    " OSCILL --- shows the smoothness of the solution.",
    "          Evaluated as the ratio ||dp/dr|| / ||p|| related to this ",
    "          ratio for a sine function. Decreases with ALPHA.",
    " STABIL --- shows stability of the solution with respect",
    "          to the change of ALPHA. Ideal value 0. ",
    " SYSDEV --- indicates the presence of systematic deviations",
    "          of the restored smeared curve from the experimetnal data.",
    "          Ideal value 1. Important parameter (unless you suspect ",
    "          data to contain systematic deviations. Increases with ",
    "          ALPHA.",
    " POSITV --- relative norm of positive part of p(r).",
    "          Ideal value, of course, 1. You probably know, whether your",
    "          p(r) must be always positive.",
    " VALCEN --- indicates validity of the chosen interval in",
    "          real space (relative norm of the central part of p(r) ).",
    "          Ideal value tends to 1. Much less than 1 if your interval",
    "          is too wide.",
};

// Each line is written as one "(A)" record; a failed console write goes to require_record.
void show_line(std::string_view line) { util::require_record(util::write_record(util::console_output, "(A)", {line})); }

// Waits for one line of any content; the end of the console input ends the program.
void pause() {
    // The line that is read is discarded; only the read status matters.
    std::string answer(1, ' ');
    const int status = util::read_record(util::console_input, "(A)", {&answer});
    // A positive status, a read error, is not passed on and simply ends the pause.
    if (status < 0) util::require_record(status);
}

template <std::size_t n>
void show_help_page(const std::array<std::string_view, n>& page) {
    for (const std::string_view line : page) show_line(line);
    show_line(press_cr);
    pause();
}

void show_help() {
    // The second page appears only after a line has been entered at the pause of the first.
    show_help_page(help_page_1);
    show_help_page(help_page_2);
}

void show_menu(const SolveContext& context) {
    // All of this is redrawn before every answer, so a criterion changed at the last choice shows
    // on the next pass.
    detail::write_criteria_table(util::console_output, context.vardexp, context.criterion_names);
    detail::write_ranges(util::console_output, context, context.state.highest_alpha);
    detail::write_current_solution(util::console_output, context);
    for (const std::string_view line : menu_options) show_line(line);
}

// The answer to " Your choice : ", read with "(E12.0)"; the end of the input ends the program.
MenuChoice read_choice() {
    // The prompt is flushed so that it shows before the read waits.
    util::require_record(util::write_text(util::console_output, " Your choice : "));
    util::flush_channel(util::console_output);
    double value = 0.0;
    const int status = util::read_record(util::console_input, "(E12.0)", {&value});
    if (status < 0) util::require_record(status);
    // A positive status, a read error, is passed on, and classify_menu_answer returns the empty
    // choice for it.
    return classify_menu_answer(status, value);
}

void change_criterion(SolveContext& context, int criterion) {
    // The prompt is the criterion's name after "Enter weight/width of ", fitted to 28 characters
    // by fixed_text.
    const std::string question =
        util::fixed_text("Enter weight/width of " + context.criterion_names[static_cast<std::size_t>(criterion)], 28);
    // The weight and width of the chosen criterion (index 0 to 5) are edited in place in
    // context.vardexp.
    util::askdnum2(question, context.vardexp.weight[criterion], context.vardexp.sigma[criterion]);
    context.expert_parameters_changed = true;
    // The solution is rescored before the menu is shown again.
    detail::rescore_solution(context);
}

}  // namespace

// Negative numbers give a new ALPHA of their magnitude, 0 accepts, 1 to 6 name a criterion,
// exactly 7 starts a new search and 8 or more replots. Any other number, and any failed read,
// gives the empty choice.
MenuChoice classify_menu_answer(int read_status, double value) {
    if (read_status != 0) return {};
    if (value < 0.0) return {MenuAction::new_alpha, 0, -value};
    if (value == 0.0) return {MenuAction::accept};
    // The limit is 6.001 rounded to single precision, so 6.0005 still reaches criterion 6 (index
    // 5).
    if (value <= static_cast<double>(6.001f)) {
        // Between 0 and 0.999 no criterion is named.
        const int k = static_cast<int>(value + 0.001);
        // k truncates value + 0.001, so 2.9995 gives 3 (index 2) and 2.5 gives 2 (index 1).
        if (k < 1) return {};
        return {MenuAction::criterion, k - 1};
    }
    // Only exactly 7 starts a new search; 6.5 or 7.5 falls through to the empty choice.
    if (value == 7.0) return {MenuAction::new_search};
    if (value >= 8.0) return {MenuAction::replot};
    return {};
}

}  // namespace vard

namespace vard::detail {

MenuOutcome results_dialogue(SolveContext& context) {
    SolutionState& state = context.state;
    show_line("");
    int flag = 0;
    // Only the first character of the PLORES answer is kept, and an empty answer becomes a blank.
    // Any answer except N or n draws the plots.
    const std::string answer = ctable("PLORES", flag);
    state.plot_answer = answer.empty() ? ' ' : answer.front();
    if (state.plot_answer != 'N' && state.plot_answer != 'n') draw_result_plots(context);
    for (;;) {
        show_menu(context);
        const MenuChoice choice = read_choice();
        switch (choice.action) {
            case MenuAction::accept:
                return MenuOutcome::accepted;
            case MenuAction::new_alpha:
                // The typed magnitude replaces ALPHA before the return, so the next solve uses it.
                state.alpha = choice.alpha;
                return MenuOutcome::new_alpha;
            case MenuAction::new_search:
                return MenuOutcome::new_search;
            case MenuAction::criterion:
                change_criterion(context, choice.criterion);
                break;
            case MenuAction::replot:
                // The answer becomes 'R' before the redraw and replaces the PLORES answer, even
                // when that answer was N.
                state.plot_answer = 'R';
                draw_result_plots(context);
                break;
            case MenuAction::help:
                show_help();
                break;
        }
    }
}

}  // namespace vard::detail
