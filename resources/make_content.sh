#!/bin/bash
# Regenerates the sample distributor's content in resources/distributor/
# (photo.jpg, letter.txt, email.txt, recording.mp3) and the two JPEG pictures
# of resources/artwork/ (author.jpg, nophoto.jpg) from their SVG sources.
#
# The build does not run this script; its output is kept in the repository.
# Tools (Debian 12): imagemagick (convert, identify), espeak-ng, lame, perl.
# Given the same tool versions, the output is the same byte for byte.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dist="$here/distributor"
art="$here/artwork"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in convert identify espeak-ng lame perl; do
    command -v "$tool" >/dev/null || { echo "make_content.sh: $tool is missing" >&2; exit 1; }
done

fail() { echo "make_content.sh: $*" >&2; exit 1; }
mkdir -p "$dist"

# --- artwork JPEGs --------------------------------------------------------
for name in author nophoto; do
    convert -background white "$art/$name.svg" -flatten -strip \
        -colorspace sRGB -type TrueColor -quality 92 \
        -units PixelsPerInch -density 72 "$art/$name.jpg"
done

# --- photo.jpg: a drawn head-and-shoulders figure (no real person) ---------
# Baseline JFIF, 118x148, YCbCr without subsampling, 72 dpi, no thumbnail.
cat > "$work/photo.svg" <<'EOF'
<svg stroke="none" xmlns="http://www.w3.org/2000/svg" version="1.1" width="118" height="148" viewBox="0 0 118 148">
  <rect x="0" y="0" width="118" height="148" fill="#f3e3c8"/>
  <rect x="0" y="104" width="118" height="44" fill="#ead6b4"/>
  <path d="M 26 118 C 16 90, 18 42, 34 28 C 46 17, 72 17, 84 28 C 100 42, 102 90, 92 118 Z" fill="#8a3b1c"/>
  <path d="M 0 148 L 0 128 C 0 112, 20 102, 59 102 C 98 102, 118 112, 118 128 L 118 148 Z" fill="#2e8b6a"/>
  <path d="M 46 102 C 50 112, 68 112, 72 102 Z" fill="#f0c4a0"/>
  <rect x="51" y="84" width="16" height="22" fill="#ecb994"/>
  <ellipse cx="59" cy="64" rx="21" ry="26" fill="#f6d0ae"/>
  <path d="M 37 66 C 34 40, 46 32, 62 32 C 76 32, 84 44, 81 66 C 78 52, 72 44, 60 42 C 52 46, 42 52, 37 66 Z" fill="#9a4522"/>
  <ellipse cx="51" cy="64" rx="2.6" ry="2" fill="#3a2a20"/>
  <ellipse cx="67" cy="64" rx="2.6" ry="2" fill="#3a2a20"/>
  <path d="M 46.5 58.5 L 55 57.6 L 55 59 L 46.5 60 Z M 71.5 58.5 L 63 57.6 L 63 59 L 71.5 60 Z" fill="#7a3a1c"/>
  <path d="M 59 66 L 56.8 74 L 60.6 74 Z" fill="#e4ad88"/>
  <path d="M 51.5 79 C 55 83.5, 63 83.5, 66.5 79 C 63 80.8, 55 80.8, 51.5 79 Z" fill="#c0504a"/>
  <ellipse cx="46" cy="73" rx="4" ry="2.4" fill="#f2b8a0"/>
  <ellipse cx="72" cy="73" rx="4" ry="2.4" fill="#f2b8a0"/>
  <circle cx="38.6" cy="72" r="1.6" fill="#e8c040"/>
  <circle cx="79.4" cy="72" r="1.6" fill="#e8c040"/>
</svg>
EOF
convert -background white "$work/photo.svg" -flatten -strip \
    -colorspace sRGB -type TrueColor -interlace none \
    -sampling-factor 1x1,1x1,1x1 -quality 90 \
    -units PixelsPerInch -density 72 "$dist/photo.jpg"

# --- letter.txt: 11 lines, CR LF between them, none after the last ----------
letter=(
    "Hi Friend,"
    ""
    "Welcome to Zentravo, and thank you for trying this little program. It opens our member site right here on your desktop, where you can read how the program works, look over the member pages and decide in your own time."
    "The site has short step-by-step guides, a members' area with your own account page, and answers to the questions people ask most."
    "If anything is unclear, write to me at the e-mail address shown in this window."
    ""
    "P.S. Press Play to hear a short greeting from me."
    ""
    "Best wishes,"
    ""
    "Anna"
)
{
    printf '%s\r\n' "${letter[@]:0:${#letter[@]}-1}"
    printf '%s' "${letter[${#letter[@]}-1]}"
} > "$dist/letter.txt"

# --- email.txt: the address and CR LF --------------------------------------
address="anna.sample@zentravo.test"
printf '%s\r\n' "$address" > "$dist/email.txt"

# --- recording.mp3: a spoken greeting ---------------------------------------
# espeak-ng speaks 16-bit mono at 22,050 Hz. lame encodes a mono input as a
# mono stream whatever -m says, so the samples are first copied into both
# channels of a stereo WAV; lame then resamples to 44,100 Hz and writes plain
# (not joint) stereo at a constant 192 kbit/s. The trailing pause keeps the
# recording above ten seconds.
greeting='<speak>Hello, and welcome! My name is Anna. Thank you for trying the Zentravo program.
<break time="400ms"/> Take a look around the member site, and if you have any questions,
just send me an e-mail. I will be glad to help. <break time="300ms"/> See you soon!
<break time="1s"/></speak>'
espeak-ng -m -v en-us+f3 -s 160 -w "$work/greeting.wav" "$greeting"
wav_bytes=$(stat -c %s "$work/greeting.wav")
# 16-bit mono at 22,050 Hz: 44,100 bytes a second after the 44-byte header.
(( (wav_bytes - 44) >= 10 * 44100 )) || fail "the greeting is shorter than ten seconds"

perl -e '
    local $/; binmode STDIN; binmode STDOUT;
    my $wav = <STDIN>;
    my ($channels, $rate, $bits) = unpack("x22 v V x6 v", $wav);
    die "expected 16-bit mono PCM\n" unless $channels == 1 && $bits == 16;
    my $at = 12; my $pcm;
    while ($at + 8 <= length $wav) {
        my ($id, $size) = unpack("a4 V", substr($wav, $at, 8));
        if ($id eq "data") { $pcm = substr($wav, $at + 8, $size); last }
        $at += 8 + $size + ($size & 1);
    }
    die "no data chunk\n" unless defined $pcm;
    my $stereo = pack("v*", map { ($_, $_) } unpack("v*", $pcm));
    print "RIFF", pack("V", 36 + length $stereo), "WAVE",
          "fmt ", pack("V v v V V v v", 16, 1, 2, $rate, $rate * 4, 4, 16),
          "data", pack("V", length $stereo), $stereo;
' < "$work/greeting.wav" > "$work/greeting-stereo.wav"

lame --quiet -b 192 --cbr -m s --resample 44.1 -q 2 --add-id3v2 --id3v2-latin1 \
    --tt "A greeting from Anna" --ty 2024 \
    "$work/greeting-stereo.wav" "$dist/recording.mp3"

# --- checks -----------------------------------------------------------------
[ "$(stat -c %s "$dist/email.txt")" -eq 27 ] || fail "email.txt is not 27 bytes"
[ "$(head -c 3 "$dist/recording.mp3")" = "ID3" ] || fail "recording.mp3 has no ID3v2 tag"
[ "$(tail -c 128 "$dist/recording.mp3" | head -c 3)" = "TAG" ] || fail "recording.mp3 has no ID3v1 tag"
if LC_ALL=C grep -q '[^ -~]' <(tr -d '\r\n' < "$dist/letter.txt"); then
    fail "letter.txt holds bytes outside printable ASCII"
fi
[ "$(tr -cd '\n' < "$dist/letter.txt" | wc -c)" -eq 10 ] || fail "letter.txt does not have 11 lines"
identify -format '%w %h %[interlace]\n' "$dist/photo.jpg" | grep -qx '118 148 None' \
    || fail "photo.jpg is not a 118x148 baseline JPEG"

echo "photo.jpg     $(stat -c %s "$dist/photo.jpg") bytes"
echo "letter.txt    $(stat -c %s "$dist/letter.txt") bytes"
echo "email.txt     $(stat -c %s "$dist/email.txt") bytes"
echo "recording.mp3 $(stat -c %s "$dist/recording.mp3") bytes"
