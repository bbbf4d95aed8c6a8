#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent: installs only what is
# missing, so a prepared machine spends no time here.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev
  # The text document's private interface, which the RTF reader appends through.
  qt6-base-private-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libboost-regex-dev libssl-dev libcurl4-openssl-dev
  # The bank's export package (zip archives).
  libzip-dev unzip
  # A real SMTP server on loopback for the tests; the desktop's mail client is started with xdg-email.
  python3-aiosmtpd xdg-utils
  python3 locales
  # Qt's own Czech texts of the standard dialogs.
  qt6-translations-l10n
  xvfb xauth
  libjpeg62-turbo-dev libpng-dev libtiff-dev libgif-dev libsane-dev
  libsane1 libjpeg-turbo-progs libtiff-tools libxml2-utils
  # The judge of the picture readers (the tests write their pictures with convert).
  imagemagick
  # Outside judges of our RTF in the tests.
  libreoffice-writer-nogui poppler-utils fonts-liberation2 fonts-dejavu-core
  # Czech spelling of the editors.
  libhunspell-dev hunspell-cs
  # Desktop integration of the install step and its test: entries, MIME type of appraisals.
  desktop-file-utils shared-mime-info libfile-mimeinfo-perl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo -E)
fi

# The Czech C locale, so that tests meet the C library's Czech number forms as a valuer's desktop has them.
ensure_czech_locale() {
  if locale -a 2>/dev/null | grep -qiE '^cs_CZ\.utf-?8$'; then
    return 0
  fi
  if [ -f /etc/locale.gen ] && grep -qE '^# *cs_CZ\.UTF-8 UTF-8' /etc/locale.gen; then
    "${SUDO[@]}" sed -i -E 's/^# *(cs_CZ\.UTF-8 UTF-8)/\1/' /etc/locale.gen
    "${SUDO[@]}" locale-gen >/dev/null
  elif ! grep -qE '^cs_CZ\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    "${SUDO[@]}" localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
  else
    "${SUDO[@]}" locale-gen >/dev/null
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  ensure_czech_locale
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_czech_locale
