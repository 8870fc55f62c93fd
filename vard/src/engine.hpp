#pragma once

#include <string>
#include <string_view>

#include "job_state.hpp"
#include "util/channel_numbers.hpp"

// The interactive engine's main routine (vard(), declared in vard/vard_main.hpp): start-up, the
// job loop and the end.

namespace vard {

// The configuration file vard.cfg stays open on its channel; the kernel-storage file's channel
// is rewound between jobs.
inline constexpr int configuration_channel = util::engine_channels::configuration;
inline constexpr int kernel_channel = util::engine_channels::kernel;

// Start-up: fills the system-information record, chooses the graphics system and the plot
// viewport, and writes the engine's banner on the console.
EngineSession start_up();

// "IBMMSC " for the operating systems whose plots go to the Windows terminal, "UNIXGNU" for
// UNIX, "IBMMSC " for any other.
std::string graphics_system_name(std::string_view operating_system);

// The plot viewport of a graphics system.
Viewport gralim(std::string_view system_name);

// The gnuplot terminal for the screen: "windows", "x11", or blank for another system name.
std::string screen_terminal_name(std::string_view system_name);
// The gnuplot terminal for the printer from the PRINTER answer: its first 7 characters in lower
// case without blanks when they name "cgm", "corel", "gif" or "latex", else "postscript".
std::string printer_terminal_name(std::string_view printer);

// The phases of one job, in order, each taking the session and the job.
void run_job_phases(EngineSession& session, JobState& job);

// What a NEXTJOB answer other than "N" changes in the keyword table for the next job:
// INPUT1 is asked again; "S" (same conditions) takes the kernel of this job and the skips and
// scale from their defaults without asking; any other answer asks for them. The keyword table
// learns that a later job begins.
void prepare_next_job(const JobState& job, char next_job);

}  // namespace vard
