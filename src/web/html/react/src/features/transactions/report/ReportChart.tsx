import { BarChart } from '@mantine/charts';
import { formatMoney, formatNumber } from '@/common/helpers/format';
import { type PivotLine, shortMonth } from './pivot';

// Used for categories without a colour of their own.
const PALETTE = ['teal.6', 'blue.6', 'orange.6', 'grape.6', 'cyan.6', 'lime.7', 'pink.6', 'indigo.6', 'yellow.7', 'red.6'];

// One bar per month, stacked by category.
export function ReportChart({
  lines,
  months,
  colorOf,
  testId,
}: {
  lines: PivotLine[];
  months: string[];
  colorOf: (line: PivotLine) => string | null;
  testId: string;
}) {
  // Series are keyed by position: a category name may hold characters a chart key cannot.
  const series = lines.map((line, i) => ({
    name: `s${i}`,
    label: line.label,
    color: colorOf(line) ?? (line.categoryId === null ? 'gray.5' : PALETTE[i % PALETTE.length]!),
  }));
  const chartData = months.map((month) => {
    const point: Record<string, string | number> = { month: shortMonth(month) };
    lines.forEach((line, i) => {
      point[`s${i}`] = line.byMonth[month] ?? 0;
    });
    return point;
  });
  return (
    <BarChart
      h={280}
      data={chartData}
      dataKey="month"
      series={series}
      type="stacked"
      withLegend
      legendProps={{ verticalAlign: 'bottom', height: 40 }}
      valueFormatter={(v) => formatMoney(v)}
      yAxisProps={{ tickFormatter: (v: number) => formatNumber(v, 0), width: 80 }}
      data-testid={testId}
    />
  );
}
