// "Save picture": the program's own PNG of the screen showing, at twice its size.
import { focusTyping } from "./input.js";
import { lastProgram } from "./program.js";
import { graphShowing } from "./reader.js";

// Offers bytes as a file of the given name and type for download.
export function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const anchor = document.createElement("a");
  anchor.href = url;
  anchor.download = name;
  document.body.appendChild(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

document.getElementById("save").addEventListener("click", () => {
  const program = lastProgram();
  if (program === null) return;
  const at = program._vertolan_picture_png(2);
  const bytes = program.HEAPU8.slice(at, at + program._vertolan_picture_png_size());
  download(bytes, graphShowing() ? "vertolan-graph.png" : "vertolan-screen.png", "image/png");
  focusTyping();
});
