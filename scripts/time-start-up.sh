#!/usr/bin/env bash
# Times the program's start against the process floor with hyperfine, in one
# run: a C++ hello world (std::puts, libstdc++ linked), the same linked with
# libsixel and zlib (what every start loaded while the program linked them),
# `vertolan --version`, `vertolan --keys P`, a headless plot of seven curves
# with a PNG snapshot, and the hello world without libstdc++.
#
# With --peers it times the same seven curves drawn to a 640 x 480 PNG by
# gnuplot's png and pngcairo terminals and by matplotlib's Agg instead, beside
# --keys P and the plot, installing gnuplot and python3-matplotlib first if
# they are missing (apt-get, as root or with sudo).
#
# With --hardening it times `--keys P` and the plot by build/vertolan (the
# Release build, hardened, its C++ runtime linked in) beside two builds of the
# same sources made for the purpose: one without the hardening flags, and one
# hardened but with the shared libstdc++, as the Debian package links it.
#
# Extra arguments go to hyperfine (for example --export-markdown FILE). Pin it
# to a quiet core for figures worth comparing:
#   taskset -c N scripts/time-start-up.sh [--peers | --hardening] [HYPERFINE-ARG...]
set -euo pipefail
cd "$(dirname "$0")/.."
vertolan=$PWD/build/vertolan
mode=floor
case "${1:-}" in
  --peers | --hardening)
    mode=${1#--}
    shift ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seven='1sin(x)<Enter>23*cos(x)<Enter>3x^2/4-3<Enter>4x/2<Enter>5e^(x/4)-2<Enter>62*sin(2*x)<Enter>74/x<Enter>'
printf '%s' "${seven}N<snap $work/plot.png><Esc>P" > "$work/plot.keys"
plot="$vertolan --keys-file $work/plot.keys"

hello_world() {
  printf '#include <cstdio>\nint main() { std::puts("hello, world"); }\n' > "$work/hello.cpp"
  # --no-as-needed keeps libstdc++ (and libsixel and zlib) loaded although
  # nothing calls them: a C++ program's floor, not a C one's.
  g++ -O2 "$work/hello.cpp" -o "$work/hello" -Wl,--no-as-needed
  g++ -O2 "$work/hello.cpp" -o "$work/hello-sixel-zlib" -Wl,--no-as-needed -lsixel -lz
  # As the linker leaves it by default: no libstdc++, the floor of a C program.
  g++ -O2 "$work/hello.cpp" -o "$work/hello-c"
}

install_peers() {
  local missing=()
  command -v gnuplot >/dev/null || missing+=(gnuplot-nox)
  /usr/bin/python3 -c 'import matplotlib' 2>/dev/null || missing+=(python3-matplotlib)
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
}

# The same curves over the program's default window, x from -8 to 8 and y
# from -6 to 6, with 4/x cut at its pole as the program does.
gnuplot_script() {
  cat <<EOF
set terminal $1 size 640,480
set output '$work/gnuplot-$1.png'
set xrange [-8:8]
set yrange [-6:6]
set samples 640
plot sin(x), 3*cos(x), x**2/4-3, x/2, exp(x/4)-2, 2*sin(2*x), 4/x
EOF
}

matplotlib_script() {
  cat <<EOF
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
x = np.linspace(-8, 8, 640)
curves = [np.sin(x), 3*np.cos(x), x**2/4-3, x/2, np.exp(x/4)-2, 2*np.sin(2*x), 4/x]
# Far off the window, a line would join the two sides of the pole.
curves = [np.where(np.abs(y) > 60, np.nan, y) for y in curves]
figure = plt.figure(figsize=(6.4, 4.8), dpi=100)
axes = figure.add_subplot()
axes.set_xlim(-8, 8)
axes.set_ylim(-6, 6)
for y in curves:
    axes.plot(x, y)
figure.savefig("$work/matplotlib.png")
EOF
}

# The program built again into $work/NAME with the CMake options given.
build_variant() {
  local name=$1
  shift
  cmake -S . -B "$work/$name" -DCMAKE_BUILD_TYPE=Release -DVERTOLAN_TESTS=OFF -DVERTOLAN_BENCH=OFF "$@" >/dev/null
  cmake --build "$work/$name" -j "${JOBS:-4}" --target vertolan >/dev/null
}

if [ "$mode" = hardening ]; then
  build_variant unhardened -DVERTOLAN_HARDENING=OFF
  build_variant shared-runtime -DVERTOLAN_STATIC_RUNTIME=OFF
  hyperfine -N --warmup 50 --runs 500 "$@" \
    -n 'vertolan --keys P, hardened (Release)' -n 'vertolan --keys P, not hardened' -n 'vertolan --keys P, hardened, shared libstdc++' \
    -n 'plot, hardened (Release)' -n 'plot, not hardened' -n 'plot, hardened, shared libstdc++' \
    "$vertolan --keys P" "$work/unhardened/vertolan --keys P" "$work/shared-runtime/vertolan --keys P" \
    "$plot" "$work/unhardened/vertolan --keys-file $work/plot.keys" \
    "$work/shared-runtime/vertolan --keys-file $work/plot.keys"
elif [ "$mode" = peers ]; then
  install_peers
  gnuplot_script png > "$work/png.gp"
  gnuplot_script pngcairo > "$work/pngcairo.gp"
  matplotlib_script > "$work/agg.py"
  hyperfine -N --warmup 5 --runs 100 "$@" \
    -n 'vertolan --keys P' -n 'vertolan: seven curves and a PNG snapshot' \
    -n "gnuplot, png terminal" -n "gnuplot, pngcairo terminal" -n 'matplotlib, Agg' \
    "$vertolan --keys P" "$plot" \
    "gnuplot $work/png.gp" "gnuplot $work/pngcairo.gp" "/usr/bin/python3 $work/agg.py"
else
  hello_world
  hyperfine -N --warmup 50 --runs 500 "$@" \
    -n 'C++ hello world' -n 'hello world linked with libsixel and zlib' \
    -n 'vertolan --version' -n 'vertolan --keys P' -n 'seven curves and a PNG snapshot' \
    -n 'hello world without libstdc++' \
    "$work/hello" "$work/hello-sixel-zlib" \
    "$vertolan --version" "$vertolan --keys P" "$plot" "$work/hello-c"
fi
