# Shared by tools/run and tools/test: installs what is missing, then builds.
# Quiet when everything is already there.

NUMCHART_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

numchart_packages=(
  g++ cmake make pkg-config
  qt6-base-dev libjpeg62-turbo-dev
  # the catalogues: lupdate and lrelease, their CMake functions, and Qt's
  # own texts (the file dialog, a text field's menu) in Slovak
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  # the embedded chart and dialog fonts, a desktop's sans font, the dialog test's symbol font
  fonts-liberation fonts-dejavu-core fonts-urw-base35
  # Hangul for times of day the chart font has no glyphs for
  fonts-nanum
  libgtest-dev libbenchmark-dev
  # ICU: the batch decomposes the letters of a name for its file name
  libicu-dev
  clang libclang-rt-14-dev
  cups libcups2-dev printer-driver-cups-pdf poppler-utils
  # the register of clients: Qt's SQLite and PostgreSQL drivers, and the
  # server its tests start privately
  libqt6sql6-sqlite libqt6sql6-psql postgresql
  # the file names a batch has taken, kept on disk whatever the list's length
  libsqlite3-dev
  # fontconfig starts on a thread of its own while the application starts
  libfontconfig-dev
  # checks the JSON of numchart-render --values against its schema
  python3-jsonschema
  # the window read over AT-SPI as a screen reader reads it: a display, a
  # session bus, the accessibility bus and its registry, Python's client of it
  xvfb xdotool dbus at-spi2-core python3-pyatspi
  # numchart-serve: Boost.Beast on Boost.Asio; nginx in front of two copies in
  # its test, wrk and h2load (at a fixed rate) for its benchmark
  libboost-dev nginx wrk nghttp2-client
  # numchart-serve's page in a real browser: headless chromium, its
  # WebDriver, and Python's client of it
  chromium chromium-driver python3-selenium
  # the installed files: icons drawn from the SVG, manual pages, their
  # validators, and the Debian package built, checked and installed
  librsvg2-bin help2man man-db desktop-file-utils appstream dpkg-dev file lintian
)

numchart_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages given that are not installed yet.
numchart_install() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  numchart_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  numchart_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# numchart_build DIR [cmake options...]: configures (once) and builds. Says
# nothing when nothing had to be rebuilt; otherwise one line, then only what
# the compiler and make say (warnings, errors).
numchart_build() {
  local dir="$1"
  shift
  cmake -S "$NUMCHART_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  # Make's progress lines ("[ 42%] Built target chart", about 90 of them
  # every time) are dropped; the build's status is make's, not awk's.
  cmake --build "$dir" --parallel "$(nproc)" -- --no-print-directory --quiet 2>&1 |
    awk -v dir="$dir" '
      /^\[ *[0-9]+%\] / {
        if (!told && $0 !~ /^\[ *[0-9]+%\] (Built target|Automatic MOC and UIC for target) /) {
          print "Building what changed in " dir " ..."
          fflush()
          told = 1
        }
        next
      }
      { print; fflush() }'
  return "${PIPESTATUS[0]}"
}
