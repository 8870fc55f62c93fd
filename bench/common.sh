# Shared by the benchmark scripts: the program to time and a scratch folder, a noisy sphere
# curve, and the timing loop. Sourced, not run.

# Sets `program` (absolute) from the first argument or the default path, `repetitions` from the
# second, and `work`, a scratch folder removed on exit.
bench_setup() {
  program=${1:-$default_program}
  repetitions=${2:-5}
  if [[ ! -x "$program" ]]; then
    echo "No program at $program; build the tree first." >&2
    exit 1
  fi
  program=$(realpath "$program")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# Writes a homogeneous sphere curve with 1 % Gaussian noise (Box-Muller, fixed seed):
#   write_sphere_curve FILE RADIUS STEP SEED ERROR_FLOOR
# 500 points at s = STEP·i; each error is 1 % of the intensity plus ERROR_FLOOR·I(0).
write_sphere_curve() {
  awk -v radius="$2" -v step="$3" -v seed="$4" -v floor="$5" 'BEGIN {
    srand(seed)
    pi = atan2(0, -1); i0 = 4 * pi * radius^3 / 3
    print "Sphere of radius " radius ", 500 points, 1 % noise"
    for (i = 1; i <= 500; i++) {
      s = step * i; x = s * radius
      a = 3 * (sin(x) - x * cos(x)) / (x * x * x)
      exact = i0 * a * a; err = 0.01 * exact + floor * i0
      u = rand(); v = rand(); if (u < 1e-300) u = 1e-300
      printf "%.6e %.6e %.6e\n", s, exact + err * sqrt(-2 * log(u)) * cos(2 * pi * v), err
    }
  }' > "$1"
}

# Runs the command `repetitions` times in `work`, prints each time and sets `best`, the
# shortest. A failing run prints its console and ends the script.
time_runs() {
  best=""
  local run start seconds
  for ((run = 1; run <= repetitions; run++)); do
    start=$(date +%s.%N)
    (cd "$work" && "$@" </dev/null >console.txt 2>&1) || {
      echo "The run failed:" >&2
      cat "$work/console.txt" >&2
      exit 1
    }
    seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')
    echo "run $run: $seconds s"
    if [[ -z "$best" ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
  done
}

# The CPU seconds (user + system) of one run of the command in `work`, its output discarded.
cpu_seconds() {
  local TIMEFORMAT='%3U %3S'
  { time (cd "$work" && "$@" </dev/null >/dev/null 2>&1); } 2>&1 | awk '{ printf "%.3f", $1 + $2 }'
}

# The median of the numbers given as arguments.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs the command `run_one PROGRAM` for the program and, when a baseline program is given, for
# the baseline in turn (A B A B ...), `repetitions` times each, and prints the median CPU
# seconds of each and their ratio. Taking them in turn keeps the comparison fair while the
# machine's speed drifts.
#   compare_cpu LABEL run_one PROGRAM [BASELINE]
compare_cpu() {
  local label=$1 run_one=$2 a=$3 b=${4:-} run a_median b_median
  local -a a_times=() b_times=()
  for ((run = 1; run <= repetitions; run++)); do
    a_times+=("$(cpu_seconds "$run_one" "$a")")
    if [[ -n "$b" ]]; then b_times+=("$(cpu_seconds "$run_one" "$b")"); fi
  done
  a_median=$(median "${a_times[@]}")
  echo "$label: median CPU $a_median s over $repetitions runs (user + system)"
  if [[ -n "$b" ]]; then
    b_median=$(median "${b_times[@]}")
    echo "$label, baseline: median CPU $b_median s; ratio $(awk -v a="$a_median" -v b="$b_median" 'BEGIN { printf "%.3f", a / b }')"
  fi
}
