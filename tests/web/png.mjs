// PNG files as RGBA pixels: enough of the format for the program's own
// snapshots and chromium's screenshots (palette or truecolour with or without
// alpha, 1 to 8 bits, any filter, no interlace).
import zlib from "node:zlib";

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function unfilter(data, height, stride, bpp) {
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const type = data[y * (stride + 1)];
    const line = data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? out[y * stride + x - bpp] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][type];
      if (predictor === undefined) throw new Error(`PNG filter type ${type}`);
      out[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  return out;
}

export function decodePng(file) {
  if (file.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG file");
  let width = 0, height = 0, depth = 0, colourType = 0, palette = null;
  const idat = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at), type = file.toString("latin1", at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; colourType = body[9];
      if (body[12] !== 0) throw new Error("interlaced PNG");
    } else if (type === "PLTE") palette = body;
    else if (type === "IDAT") idat.push(body);
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colourType];
  const stride = Math.ceil((width * channels * depth) / 8);
  const raw = unfilter(zlib.inflateSync(Buffer.concat(idat)), height, stride, Math.max(1, (channels * depth) >> 3));
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      if (colourType === 3) {
        const bit = x * depth, index = (raw[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        palette.copy(rgba, o, index * 3, index * 3 + 3);
      } else if (colourType === 2 && depth === 8) raw.copy(rgba, o, y * stride + x * 3, y * stride + x * 3 + 3);
      else if (colourType === 6 && depth === 8) raw.copy(rgba, o, y * stride + x * 4, y * stride + x * 4 + 3);
      else throw new Error(`PNG colour type ${colourType} at depth ${depth}`);
      rgba[o + 3] = 255;
    }
  return { width, height, rgba };
}
